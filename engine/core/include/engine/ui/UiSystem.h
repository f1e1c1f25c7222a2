// UiSystem: the UI tree's pointer handling. In each frame's input step, right after the
// InputSystem, it takes the frame's presses and releases (the left mouse button and every
// finger are pointers) in order and turns them into control presses and clicks, and hands typed
// text to the focused input field.
//
// Hit testing: root canvases with a raycaster, the highest sorting order first (equal orders:
// the canvas made later first); inside a canvas the graphic drawn last (later siblings over
// earlier ones, children over their parents) that is a raycast target under the point. Only
// active objects and enabled components take part, so a hidden panel takes no presses, and a
// graphic without a control above it swallows the press. An object being destroyed takes none
// from the moment Destroy is called, though it goes only at the end of the frame. Inside a
// scroll view (ScrollView.h) a graphic is hit only where the view shows it, and a press that
// moves past the view's threshold drags it instead of clicking.
//
// Tests and input scripts click the tree directly: `Click(object)`, or `ClickAt(point)`
// through hit testing, finding the control by name with `FindClickable(name)`. A renderer reads
// `Canvases()` and `Graphics(canvas)` in draw order with each graphic's `ScreenRectOf`.
#pragma once

#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Subsystem.h"
#include "engine/ui/UiEvent.h"

namespace engine {
class ComponentRegistry;
class Engine;
}  // namespace engine

namespace engine::ui {

class Canvas;
class Graphic;
class InputField;
class ScrollView;
class Selectable;

class UiSystem final : public Subsystem {
  public:
    explicit UiSystem(Engine& engine) : engine_(engine) {}

    /// Methods that persistent calls of buttons and input fields may name.
    [[nodiscard]] MethodRegistry& methods() { return methods_; }
    [[nodiscard]] const MethodRegistry& methods() const { return methods_; }

    /// The active root canvases in draw order (the lowest sorting order first).
    [[nodiscard]] std::vector<Canvas*> Canvases() const;
    /// The same into `out` (cleared first), which allocates nothing once it has the room: for
    /// code that asks every frame.
    void Canvases(std::vector<Canvas*>& out) const;
    /// The active, enabled graphics of a canvas in draw order.
    [[nodiscard]] std::vector<Graphic*> Graphics(const Canvas& canvas) const;
    /// The topmost raycast target under a screen point (pixels, origin bottom left), or null.
    [[nodiscard]] Graphic* Raycast(Vector2 screenPoint) const;
    /// The interactable control a press at the point reaches, or null.
    [[nodiscard]] Selectable* ControlAt(Vector2 screenPoint) const;

    /// The first active object of that name with an interactable control, not being
    /// destroyed, or null.
    [[nodiscard]] Object* FindClickable(std::string_view name) const;
    /// Presses and releases the control on `object` at once, as a pointer would; an error
    /// when the object is hidden or being destroyed, has no control or the control is not
    /// interactable.
    Status Click(Object& object);
    /// Presses and releases at a screen point at once, through hit testing. The object of
    /// the control clicked, or null when the press reached none.
    Object* ClickAt(Vector2 screenPoint);

    /// Called after every click of a control, by a pointer or by Click (the game's click sound);
    /// null stops it.
    void SetClickObserver(std::function<void()> observer) { clickObserver_ = std::move(observer); }

    /// A pointer that pressed on `control` holds it still (the renderer darkens it).
    [[nodiscard]] bool IsPressed(const Selectable& control) const;

    /// The input field being edited, or null.
    [[nodiscard]] InputField* focusedField() const { return focused_.get(); }

    void BeginFrame() override;
    void SceneUnloaded() override;

    /// The pointer id of the mouse; fingers use their finger ids.
    static constexpr int kMousePointer = -1;

  private:
    friend class InputField;
    struct Press {
        int pointer;
        ComponentRef<Selectable> control;  // none once the press became a drag
        ComponentRef<ScrollView> view;     // the scroll view pressed in, if any
        Vector2 start;
        Vector2 last;
        bool dragging = false;
    };

    void PointerDown(int pointer, Vector2 point);
    // A pressed pointer moved: past its scroll view's threshold the press drags the view.
    void PointerMove(int pointer, Vector2 point);
    // The object of the control clicked, or null.
    Object* PointerUp(int pointer, Vector2 point, bool canceled);
    void SetFocus(InputField* field);

    Engine& engine_;
    MethodRegistry methods_;
    std::vector<Press> presses_;
    ComponentRef<InputField> focused_;
    std::function<void()> clickObserver_;
    mutable std::vector<std::pair<Graphic*, Rect>> targets_;  // Raycast's, kept for its capacity
    mutable std::vector<Canvas*> canvases_;                   // the same
};

/// Registers the UI component types under their names ("Canvas", "Image", "Button", ...).
void RegisterUiComponents(ComponentRegistry& registry);

}  // namespace engine::ui
