// RouteLine: a way for the car drawn on the ground, as the level's hint shows it. A line of thin
// flat boxes a few centimetres above the ground follows the way's points; a chevron at the start
// of each run (the first, and wherever the way changes between forwards and backwards) points
// the way the car is to go. Every shape's material is an overlay, so the line shows through
// walls, cars and whatever else stands between it and the camera.
//
//   HintRoute                 the root object; destroying it takes the whole route away
//     HintRoute_Line          a piece of the line, at most `segment` metres long
//     HintRoute_Arrow         an arm of a chevron (two per run)
//
// The shapes carry no collider and stay out of the physics, so the level reads the same with a
// route drawn on it.
#pragma once

#include <vector>

#include "engine/Color.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/World.h"

namespace parking {

inline constexpr const char* kRouteName = "HintRoute";
inline constexpr const char* kRouteLineName = "HintRoute_Line";
inline constexpr const char* kRouteArrowName = "HintRoute_Arrow";

/// A point of the way on the ground (world space), and the way the car moves from it: 1
/// forwards, -1 backwards. A change of direction gives its point twice, once for each run.
struct RoutePoint {
    engine::Vector3 position;
    int direction = 1;
};

struct RouteLineStyle {
    /// The line's colour and the chevrons' (their alpha blends them with what lies beneath).
    engine::Color line = engine::Color(0.1f, 0.85f, 1.0f, 0.8f);
    engine::Color arrow = engine::Color(1.0f, 0.9f, 0.15f, 0.95f);
    /// Metres: the line's width and thickness, its height above the points, the longest piece.
    float width = 0.14f;
    float thickness = 0.02f;
    float lift = 0.05f;
    float segment = 0.5f;
    /// Metres: a chevron's arms, and how far along its run its tip stands.
    float arrowArm = 0.55f;
    float arrowAhead = 1.0f;
};

/// Builds the route along `points` under a new root object "HintRoute" of `world`.
engine::Object& DrawRoute(engine::World& world, const std::vector<RoutePoint>& points,
                          const RouteLineStyle& style = {});

}  // namespace parking
