/*
 * Finds the words that tell the player what was hit, by comparing the beginnings of the object's
 * name and then of its material's name with one table. A general phrase is the answer when neither
 * is known.
 */
#include "game/ObstacleKind.h"

#include <array>
#include <string>
#include <utility>

#include "engine/Object.h"
#include "engine/Render.h"

namespace parking {

namespace {

using Kind = std::pair<std::string_view, std::string_view>;

// Name (or material) beginnings of the templates' obstacles, and what the player is told.
constexpr std::array<Kind, 9> kKinds{{
    {"ParkedCar", "another car"},
    {"ParkedVan", "a van"},
    {"Wall", "a wall"},
    {"Barrier", "a barrier"},
    {"Crate", "a crate"},
    {"Cone", "a cone"},
    {"Post", "a post"},
    {"Kerb", "a kerb"},
    {"Paint", "another car"},  // the parked cars' bodies
}};

constexpr std::string_view kUnknown = "an obstacle";

// The first matching row wins, so a longer beginning has to stand before a shorter one it
// contains. Case matters.
std::string_view KindOf(std::string_view name) {
    for (const Kind& kind : kKinds)
        if (name.starts_with(kind.first)) return kind.second;
    return {};
}

}  // namespace

std::string_view ObstacleKind(std::string_view objectName, std::string_view materialName) {
    // The object's name outranks its material: "Crate_2" with a material "PaintRed" is a crate,
    // not another car.
    if (std::string_view byName = KindOf(objectName); !byName.empty()) return byName;
    if (std::string_view byMaterial = KindOf(materialName); !byMaterial.empty()) return byMaterial;
    return kUnknown;
}

std::string_view ObstacleKindOf(const engine::Object& object) {
    const auto* renderer = object.GetComponentInChildren<engine::MeshRenderer>(true);
    const engine::MaterialPtr material = renderer ? renderer->material() : nullptr;
    return ObstacleKind(object.name(), material ? std::string_view(material->name) : "");
}

}  // namespace parking
