// UiBuilder: small helpers that build UI trees in code for the UI tests.
//
//     Object& canvas = MakeCanvas(world, "Hud", /*sortingOrder=*/0);
//     Object& panel = MakeRect(world, canvas, "Panel", {0, 0}, {1, 1});    // stretched
//     engine::ui::Button& ok = MakeButton(world, panel, "Ok", {0.4f, 0.4f}, {0.6f, 0.6f});
#pragma once

#include <string>

#include "engine/Object.h"
#include "engine/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace testing_support {

/// A root canvas covering the screen at constant pixel size 1, with a raycaster.
inline engine::Object& MakeCanvas(engine::World& world, std::string name, int sortingOrder) {
    engine::Object& o = world.CreateObject(std::move(name));
    o.AddComponent<engine::ui::RectTransform>();
    o.AddComponent<engine::ui::Canvas>().SetSortingOrder(sortingOrder);
    o.AddComponent<engine::ui::CanvasScaler>();
    o.AddComponent<engine::ui::GraphicRaycaster>();
    return o;
}

/// A rectangle under `parent` spanning its anchors exactly (offsets 0).
inline engine::Object& MakeRect(engine::World& world, engine::Object& parent, std::string name,
                                engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    engine::Object& o = world.CreateObject(std::move(name), &parent.transform());
    auto& rt = o.AddComponent<engine::ui::RectTransform>();
    rt.SetAnchorMin(anchorMin);
    rt.SetAnchorMax(anchorMax);
    rt.SetSizeDelta({0, 0});
    return o;
}

/// A rectangle with an image (a raycast target).
inline engine::Object& MakeImage(engine::World& world, engine::Object& parent, std::string name,
                                 engine::Vector2 anchorMin, engine::Vector2 anchorMax) {
    engine::Object& o = MakeRect(world, parent, std::move(name), anchorMin, anchorMax);
    o.AddComponent<engine::ui::Image>();
    return o;
}

/// An image with a button that counts its clicks into `clicks`.
inline engine::ui::Button& MakeButton(engine::World& world, engine::Object& parent,
                                      std::string name, engine::Vector2 anchorMin,
                                      engine::Vector2 anchorMax, int* clicks = nullptr) {
    engine::Object& o = MakeImage(world, parent, std::move(name), anchorMin, anchorMax);
    auto& button = o.AddComponent<engine::ui::Button>();
    if (clicks) button.onClick.AddListener([clicks] { ++*clicks; });
    return button;
}

}  // namespace testing_support
