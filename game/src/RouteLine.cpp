#include "game/RouteLine.h"

#include <cmath>
#include <string>

#include "engine/Material.h"
#include "engine/Render.h"

namespace parking {

namespace {

using engine::Vector3;

// Points closer than this are the same point, metres.
constexpr float kSamePoint = 1e-4f;
// Between two samples a way that turns by more than this many degrees has a corner.
const float kCornerCosine = std::cos(5.0f * engine::kDeg2Rad);
// A chevron's arms open this far from the line, degrees.
constexpr float kArrowSpread = 35.0f;

// Along the ground only: the heights of the points do not count.
Vector3 Flat(Vector3 v) {
    return {v.x, 0.0f, v.z};
}

engine::MaterialPtr Overlay(engine::Color color) {
    engine::MaterialPtr m = engine::Material::Create(color, kRouteName);
    m->overlay = true;
    return m;
}

// A flat box from `from` to `to` (its length along the ground), `lift` metres above them.
void Piece(engine::Object& root, const char* name, Vector3 from, Vector3 to, float width,
           float thickness, float lift, const engine::MaterialPtr& material) {
    const Vector3 along = Flat(to - from);
    engine::Object& o = root.world().CreateObject(name, &root.transform());
    o.transform().SetLocalPosition((from + to) * 0.5f + Vector3(0.0f, lift, 0.0f));
    o.transform().SetLocalEulerAngles(
        {0.0f, std::atan2(along.x, along.z) * engine::kRad2Deg, 0.0f});
    auto& shape = o.AddComponent<engine::MeshRenderer>();
    shape.SetMesh(engine::MeshShape::Box);
    // Half the width longer at each end, so the pieces of a bend leave no gap between them.
    shape.SetSize({width, thickness, along.magnitude() + width});
    shape.SetMaterial(material);
}

// The way turns at `at` by more than a bend between samples does.
bool Corner(Vector3 before, Vector3 at, Vector3 after) {
    const Vector3 in = Flat(at - before).normalized();
    const Vector3 out = Flat(after - at).normalized();
    return Vector3::Dot(in, out) < kCornerCosine;
}

// `v` turned about the vertical by `degrees` (towards growing x from z).
Vector3 Turned(Vector3 v, float degrees) {
    const float a = degrees * engine::kDeg2Rad;
    return {v.x * std::cos(a) + v.z * std::sin(a), 0.0f, v.z * std::cos(a) - v.x * std::sin(a)};
}

// The chevron of a run: its tip `ahead` metres along the run (or at its end), pointing the way
// the run goes there.
void Arrow(engine::Object& root, const std::vector<RoutePoint>& run, const RouteLineStyle& style,
           const engine::MaterialPtr& material) {
    float along = 0.0f;
    size_t k = 1;
    for (; k + 1 < run.size(); ++k) {
        along += Flat(run[k].position - run[k - 1].position).magnitude();
        if (along >= style.arrowAhead) break;
    }
    const Vector3 tip = run[k].position;
    const Vector3 travel = Flat(tip - run[k - 1].position).normalized();
    for (const float side : {kArrowSpread, -kArrowSpread}) {
        const Vector3 back = Turned(-travel, side);
        Piece(root, kRouteArrowName, tip, tip + back * style.arrowArm, style.width * 1.3f,
              style.thickness, style.lift * 1.2f, material);
    }
}

// The runs of `points`: each run's points in order, one direction throughout. Runs of fewer
// than two distinct points are left out.
std::vector<std::vector<RoutePoint>> RouteRuns(const std::vector<RoutePoint>& points) {
    std::vector<std::vector<RoutePoint>> runs;
    std::vector<RoutePoint> run;
    auto close = [&] {
        if (run.size() >= 2) runs.push_back(std::move(run));
        run.clear();
    };
    for (const RoutePoint& p : points) {
        if (!run.empty() && run.back().direction != p.direction) close();
        if (!run.empty() && Flat(p.position - run.back().position).magnitude() < kSamePoint) {
            continue;
        }
        run.push_back(p);
    }
    close();
    return runs;
}

}  // namespace

engine::Object& DrawRoute(engine::World& world, const std::vector<RoutePoint>& points,
                          const RouteLineStyle& style) {
    engine::Object& root = world.CreateObject(kRouteName);
    const engine::MaterialPtr line = Overlay(style.line);
    const engine::MaterialPtr arrow = Overlay(style.arrow);
    for (const std::vector<RoutePoint>& run : RouteRuns(points)) {
        // Chords of at most `segment` metres, ending on the run's last point.
        size_t from = 0;
        for (size_t i = 1; i < run.size(); ++i) {
            // A piece ends at the run's end, before it grows too long, and at a corner (where
            // the steering swings across, the middle of the car turns sharply).
            const bool last = i + 1 == run.size();
            if (!last &&
                Flat(run[i + 1].position - run[from].position).magnitude() <= style.segment &&
                !Corner(run[i - 1].position, run[i].position, run[i + 1].position)) {
                continue;
            }
            Piece(root, kRouteLineName, run[from].position, run[i].position, style.width,
                  style.thickness, style.lift, line);
            from = i;
        }
        Arrow(root, run, style, arrow);
    }
    return root;
}

}  // namespace parking
