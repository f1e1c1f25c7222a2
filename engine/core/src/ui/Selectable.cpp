/*
 * Turns pointer events on buttons into actions. Button runs its onClick calls, which Load binds
 * through the UI system's method registry, while DriveButton holds a driving action in the input
 * system for as long as it is pressed. Both ignore new presses when not interactable or not
 * active.
 */
#include "engine/ui/Selectable.h"

#include <array>

#include "UiFields.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

Status Selectable::Load(const Fields& f, const LoadContext& /*context*/) {
    interactable_ = f.GetBool("interactable", interactable_);
    return Status::Ok();
}

void Button::OnPointerClick() {
    if (!interactable() || !isActiveAndEnabled()) return;
    onClick.Invoke();
}

Status Button::Load(const Fields& f, const LoadContext& context) {
    if (Status s = Selectable::Load(f, context); !s) return s;
    auto calls =
        LoadPersistentCalls(f, "onClick", context, context.world().engine().ui().methods());
    if (!calls) return calls.status();
    for (PersistentCall& call : *calls)
        onClick.AddPersistentCall(std::move(call));
    return Status::Ok();
}

void DriveButton::OnPointerDown() {
    if (!interactable() || !isActiveAndEnabled()) return;
    // Counts presses, so with two pointers down the action starts with the first and ends when the
    // last is lifted.
    if (presses_++ == 0) world().engine().input().HoldAction(action, true);
}

// Does not test interactable, so a button locked while held still releases its action.
void DriveButton::OnPointerUp() {
    if (presses_ == 0) return;
    if (--presses_ == 0) world().engine().input().HoldAction(action, false);
}

// Releases a held action at once. With the count back at zero, a later pointer up is ignored.
void DriveButton::OnDisable() {
    if (presses_ > 0) world().engine().input().HoldAction(action, false);
    presses_ = 0;
}

Status DriveButton::Load(const Fields& f, const LoadContext& context) {
    if (Status s = Selectable::Load(f, context); !s) return s;
    if (!f.Has("action")) return Status::Ok();
    const std::string name = f.GetString("action");
    const std::optional<DriveAction> a = ParseDriveAction(name);
    if (!a) {
        return Status::Error(f.where() + ": field \"action\" is \"" + name +
                             "\", not one of Throttle, Reverse, Left, Right, Handbrake");
    }
    action = *a;
    return Status::Ok();
}

}  // namespace engine::ui
