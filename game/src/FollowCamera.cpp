/*
 * Keeps the camera behind and above a target while looking at a point over it. LateUpdate works
 * out the wanted spot from the target's level heading and eases toward it.
 */
#include "game/FollowCamera.h"

#include <cmath>
#include <string>

#include "engine/CarController.h"
#include "engine/Fields.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace parking {

engine::Status FollowCamera::Load(const engine::Fields& f, const engine::LoadContext& context) {
    if (f.Has("target")) {
        target = context.Find(f.GetString("target"));
        targetNamed_ = true;
        if (!target) return engine::Status::Error("no object \"" + f.GetString("target") + "\"");
    }
    distance = f.GetFloat("distance", distance);
    height = f.GetFloat("height", height);
    lookHeight = f.GetFloat("lookHeight", lookHeight);
    stiffness = f.GetFloat("stiffness", stiffness);
    return engine::Status::Ok();
}

void FollowCamera::LateUpdate() {
    // A target named in the scene is never swapped for another; without a name, a car from the
    // world is adopted.
    if (!target && !targetNamed_) {
        if (auto* car = world().FindObjectOfType<engine::CarController>()) {
            target = &car->gameObject();
        }
    }
    engine::Object* t = target.get();
    if (!t) return;
    engine::Vector3 forward = t->transform().forward();
    forward.y = 0.0f;
    // A target pointing straight up or down has almost no heading left once y is dropped, so the
    // world's forward stands in.
    forward = forward.sqrMagnitude() > 1e-6f ? forward.normalized() : engine::Vector3::forward();
    const engine::Vector3 focus = t->transform().position() + engine::Vector3(0, lookHeight, 0);
    const engine::Vector3 wanted = focus - forward * distance + engine::Vector3(0, height, 0);
    // The first placement jumps straight there. Later the share follows the frame time: stiffness
    // 5 over 0.1 s gives 1 - e^-0.5, about 0.39.
    const float follow = placed_ ? 1.0f - std::exp(-stiffness * engine::Time::deltaTime()) : 1.0f;
    placed_ = true;
    transform().SetPosition(engine::Vector3::Lerp(transform().position(), wanted, follow));
    transform().LookAt(focus);
}

}  // namespace parking
