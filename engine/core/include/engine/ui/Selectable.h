// Selectable, Button, DriveButton: the controls a pointer presses. The UI system finds the
// control of a press by hit testing the graphics and walking up from the graphic hit to the
// first object with a control, and tells it:
//
//   OnPointerDown    a pointer (the left mouse button or a finger) pressed on it
//   OnPointerUp      that pointer let go, wherever it is now
//   OnPointerClick   it let go over the same control it pressed
//
// A control that is not interactable blocks the press and does nothing.
#pragma once

#include "engine/Component.h"
#include "engine/Input.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Selectable : public Component {
  public:
    [[nodiscard]] bool interactable() const { return interactable_; }
    void SetInteractable(bool value) { interactable_ = value; }

    virtual void OnPointerDown() {}
    virtual void OnPointerUp() {}
    virtual void OnPointerClick() {}

    /// Fields: "interactable" (bool).
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    bool interactable_ = true;
};

class Button : public Selectable {
  public:
    /// Called on every click.
    UiEvent<> onClick;

    void OnPointerClick() override;

    /// Fields of a selectable, and "onClick": persistent calls (see UiEvent.h).
    Status Load(const Fields& fields, const LoadContext& context) override;
};

/// An on-screen driving control: holds its driving action while a pointer presses it.
class DriveButton : public Selectable {
  public:
    DriveAction action = DriveAction::Throttle;

    /// A pointer presses it now.
    [[nodiscard]] bool held() const { return presses_ > 0; }

    void OnPointerDown() override;
    void OnPointerUp() override;
    /// Hiding the control lets go of its action.
    void OnDisable() override;

    /// Fields of a selectable, and "action" (a DriveAction name).
    Status Load(const Fields& fields, const LoadContext& context) override;

  private:
    int presses_ = 0;
};

}  // namespace engine::ui
