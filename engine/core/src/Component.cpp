/*
 * Passes a component's requests on to its object and that object's world, and tells the world when
 * a live component is switched on or off.
 */
#include "engine/Component.h"

#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/World.h"

namespace engine {

Transform& Component::transform() const {
    return object_->transform();
}

World& Component::world() const {
    return object_->world();
}

void Component::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    // Here only the flag changes: without an object, before waking, or while the object is
    // inactive or awaiting activation, the world is not told.
    if (!object_ || object_->pendingActivation_ || !object_->activeInHierarchy() || !awoken_)
        return;
    if (enabled_) {
        object_->world().Activate(*this);
    } else {
        object_->world().Deactivate(*this);
    }
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && object_ && object_->activeInHierarchy() && !pendingDestroy_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return object_->world().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    object_->world().StopRoutine(*this, handle);
}

void Component::StopAllRoutines() {
    object_->world().StopRoutines(*this);
}

// The default for components that read no fields: it accepts whatever it is given.
Status Component::Load(const Fields& /*fields*/, const LoadContext& /*context*/) {
    return Status::Ok();
}

}  // namespace engine
