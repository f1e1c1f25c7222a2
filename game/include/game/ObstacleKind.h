// ObstacleKind: what a level's obstacle is, in the words the crash panel uses ("a cone",
// "another car"). The level templates name their obstacles by kind ("Wall_3", "ParkedCar_1",
// "Cone_12"...) and paint them with materials of the same kinds ("Crate", "Barrier"...); an
// object whose name says nothing ("Obstacle_2") is known by its first material.
#pragma once

#include <string_view>

namespace engine {
class Object;
}

namespace parking {

/// The kind of thing named `objectName` with the first material `materialName`: "a wall",
/// "a barrier", "a crate", "a cone", "a post", "a kerb", "another car", "a van", else
/// "an obstacle".
[[nodiscard]] std::string_view ObstacleKind(std::string_view objectName,
                                            std::string_view materialName);
/// The same for an object of the scene (its name and its renderer's first material).
[[nodiscard]] std::string_view ObstacleKindOf(const engine::Object& object);

}  // namespace parking
