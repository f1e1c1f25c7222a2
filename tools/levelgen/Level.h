// Level: one generated level as the generator holds it before it is written: the car's start,
// the bay, the obstacles with their footprints and heights, and the route the level was built
// around, with the figures that tell how hard it is. Positions are on the ground (Geometry.h).
#pragma once

#include <string>
#include <vector>

#include "levelgen/Geometry.h"
#include "levelgen/Route.h"

namespace levelgen {

/// The ways a level is laid out; consecutive levels never share one.
enum class Family {
    OpenLot,    ///< a bay on open ground, crates and cones around the way to it
    Row,        ///< a row of parked cars along an aisle, one bay free
    Garage,     ///< a walled box with one open side
    CorridorL,  ///< a corridor between walls with one turn
    Angled,     ///< a row of slanted bays along a one-way aisle
    Parallel,   ///< a gap between cars parked along a kerb
    CorridorS,  ///< a corridor between walls with two opposite turns
};
[[nodiscard]] const char* FamilyName(Family family) noexcept;

/// How the car goes into the bay: nose first, or tail first.
enum class Entry { Forward, Reverse };
[[nodiscard]] const char* EntryName(Entry entry) noexcept;

enum class ObstacleKind { ParkedCar, Van, Wall, Kerb, Cone, Crate, Barrier, Post };
[[nodiscard]] const char* ObstacleKindName(ObstacleKind kind) noexcept;

struct Obstacle {
    ObstacleKind kind = ObstacleKind::Crate;
    Box2 footprint;
    double height = 1.0;  ///< metres
    int paint = 0;        ///< which colour of the folder's palette for this kind
};

/// The bay: a rectangle whose axis is the way a parked car stands in it.
struct Bay {
    Pose2 pose;           ///< centre and the yaw of its long axis
    double width = 3.0;   ///< metres across
    double length = 5.5;  ///< metres along
    /// Whether the car enters through one short end (else through a long side, as between
    /// cars parked along a kerb).
    bool endOn = true;
    /// Radians: the heading that points out of the bay through its opening.
    double outward = kPi;

    [[nodiscard]] Box2 box() const {
        return Box2::At(pose.position, width / 2.0, length / 2.0, pose.yaw);
    }
};

/// How hard a level is, as built: the figures of the difficulty table.
struct LevelFigures {
    double turnRadius = 0.0;    ///< metres, the tightest arc of the route (rear axle)
    double laneWidth = 0.0;     ///< metres of free aisle or corridor; 0 on open ground
    double clearance = 0.0;     ///< metres from the car on its route to the nearest obstacle
    double bayClearance = 0.0;  ///< metres from the bay to the nearest obstacle
    double routeLength = 0.0;   ///< metres driven
    int cusps = 0;              ///< changes between forward and reverse
};

struct Level {
    int number = 0;
    Family family = Family::OpenLot;
    Entry entry = Entry::Forward;
    Pose2 start;  ///< the car object's pose on the start marker
    Bay bay;
    std::vector<Obstacle> obstacles;
    Route route;  ///< of the rear axle, from the start to the bay
    LevelFigures figures;
};

/// The object name of each obstacle, in order: the kind's name and its number among the
/// obstacles of that kind ("Wall_1", "Wall_2", "Cone_1", ...).
[[nodiscard]] std::vector<std::string> ObstacleNames(const Level& level);

}  // namespace levelgen
