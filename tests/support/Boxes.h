// Boxes: the static box colliders that physics tests build their lots from.
#pragma once

#include <string>

#include "engine/Physics.h"
#include "engine/World.h"

namespace testing_support {

/// A static box (a trigger volume when `trigger`) centred at `position`, `size` metres.
inline engine::Object& StaticBox(engine::World& world, std::string name, engine::Vector3 position,
                                 engine::Vector3 size, bool trigger = false) {
    engine::Object& o = world.CreateObject(std::move(name));
    o.transform().SetPosition(position);
    auto& box = o.AddComponent<engine::BoxCollider>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return o;
}

}  // namespace testing_support
