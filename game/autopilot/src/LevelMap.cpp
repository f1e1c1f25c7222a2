/*
 * Turns the engine's scene into the flat measurements that planning and following need: the car's
 * outline, axles and limits, and the bay, ground and obstacles around it. The car is read first,
 * because its roof height decides which boxes of the level can touch it. Both readers stop at the
 * first thing they cannot use and return an error that names it. Lengths along the car are kept
 * from its origin, while paths follow the rear axle, so poses are converted between the two.
 */
#include "autopilot/LevelMap.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/CarController.h"
#include "engine/Physics.h"

namespace parking::autopilot {

namespace {

constexpr const char* kBayName = "Area_Finish";
constexpr const char* kGroundName = "Terrain";
constexpr double kKmhToMs = 1.0 / 3.6;
constexpr double kDegToRad = kPi / 180.0;
// A box whose top stays this close to the ground is a marking the wheels roll over, metres.
constexpr double kFlatHeight = 0.02;
// Above the car's roof by this much a box is out of its reach, metres.
constexpr double kHeadroom = 0.1;

// The eight corners of a box collider in world space.
std::array<engine::Vector3, 8> Corners(const engine::BoxCollider& box) {
    const engine::Transform& t = box.gameObject().transform();
    const engine::Vector3 c = box.center();
    const engine::Vector3 h = box.size() * 0.5f;
    std::array<engine::Vector3, 8> out;
    for (int i = 0; i < 8; ++i) {
        // The three low bits of i pick the side on x, y and z: i = 5 gives +x, -y, +z.
        const engine::Vector3 sign((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f,
                                   (i & 4) ? 1.0f : -1.0f);
        out[static_cast<size_t>(i)] = t.TransformPoint(c + engine::Vector3::Scale(h, sign));
    }
    return out;
}

// The name the car's contact sensing hears for a collider: its Rigidbody's object, or its own.
std::string ContactName(const engine::BoxCollider& box) {
    if (const engine::Rigidbody* body = box.attachedRigidbody()) return body->gameObject().name();
    return box.gameObject().name();
}

// The root counts as part of itself, so a collider sitting directly on it is matched too.
bool IsPartOf(const engine::Object& object, const engine::Object& root) {
    return &object == &root || object.transform().IsChildOf(root.transform());
}

}  // namespace

// Radius of the rear axle's circle at full lock: a wheelbase of 2.5 m at 30 degrees gives 2.5 /
// 0.577, about 4.3 m.
double CarShape::minTurnRadius() const {
    return wheelbase / std::tan(maxSteer);
}

Pose2 CarShape::RearAxleOf(const Pose2& origin) const {
    const Vec2 p = origin.At(rearAxle, 0.0);
    return {p.x, p.y, origin.heading};
}

// Undoes RearAxleOf: the heading is shared, so stepping back by the same distance along it is
// enough.
Pose2 CarShape::OriginOf(const Pose2& rear) const {
    const Vec2 p = rear.At(-rearAxle, 0.0);
    return {p.x, p.y, rear.heading};
}

// `back` and `front` are measured from the car's origin but the pose is the rear axle's, hence the
// shift: with back at -2.0 and the axle at -1.3 the outline starts 0.7 m behind the axle.
Polygon CarShape::FootprintAt(const Pose2& rear, double margin) const {
    return Rectangle(rear, back - rearAxle, front - rearAxle, left, right, margin);
}

engine::Result<CarShape> ReadCarShape(const engine::Object& car) {
    const auto* controller = car.GetComponent<engine::CarController>();
    if (!controller) return engine::Result<CarShape>::Error("\"" + car.name() + "\" is no car");
    const engine::Transform& frame = car.transform();
    CarShape shape;

    double inf = std::numeric_limits<double>::infinity();
    double minX = inf, maxX = -inf, minY = inf, maxY = -inf, minZ = inf, maxZ = -inf;
    for (const engine::BoxCollider* box : car.GetComponentsInChildren<engine::BoxCollider>()) {
        if (!box->enabled() || box->isTrigger()) continue;
        for (const engine::Vector3& corner : Corners(*box)) {
            // Measured in the car's own frame, so the bounds do not depend on where it stands or
            // faces. A tilted child box counts with its full extent.
            const engine::Vector3 p = frame.InverseTransformPoint(corner);
            minX = std::min(minX, double{p.x});
            maxX = std::max(maxX, double{p.x});
            minY = std::min(minY, double{p.y});
            maxY = std::max(maxY, double{p.y});
            minZ = std::min(minZ, double{p.z});
            maxZ = std::max(maxZ, double{p.z});
        }
    }
    // The bounds are still at their starting infinities only when no enabled, solid box was found.
    if (minX > maxX) {
        return engine::Result<CarShape>::Error("\"" + car.name() + "\" has no solid collider");
    }
    shape.left = minX;
    shape.right = maxX;
    shape.bottom = minY;
    shape.top = maxY;
    shape.back = minZ;
    shape.front = maxZ;

    double frontSum = 0.0, rearSum = 0.0;
    int fronts = 0, rears = 0;
    for (const engine::WheelCollider* wheel :
         car.GetComponentsInChildren<engine::WheelCollider>()) {
        if (!wheel->enabled()) continue;
        const double z = frame.InverseTransformPoint(wheel->transform().position()).z;
        (wheel->steer() ? frontSum : rearSum) += z;
        (wheel->steer() ? fronts : rears) += 1;
    }
    if (fronts == 0 || rears == 0) {
        return engine::Result<CarShape>::Error("\"" + car.name() +
                                               "\" needs steering and fixed wheels");
    }
    // Each axle is the mean of its wheels, steering ones taken as the front: fronts at 1.2 and
    // rears at -1.3 give a wheelbase of 2.5. Steering wheels behind the fixed ones make it
    // negative, which the next check refuses.
    shape.rearAxle = rearSum / rears;
    shape.wheelbase = frontSum / fronts - shape.rearAxle;
    if (!(shape.wheelbase > 0.05)) {
        return engine::Result<CarShape>::Error("\"" + car.name() +
                                               "\" steers with its rear wheels");
    }

    const engine::CarTuning& tuning = controller->tuning();
    shape.maxSteer = tuning.maxSteerAngle * kDegToRad;
    shape.steerRate = tuning.steerSpeed * kDegToRad;
    shape.maxSpeed = tuning.maxSpeed * kKmhToMs;
    shape.maxReverseSpeed = tuning.maxReverseSpeed * kKmhToMs;
    // Near zero lock the turning radius grows without bound, and near a right angle it shrinks to
    // nothing, so both ends are refused. Written as negated comparisons, the tests also turn away
    // NaN.
    if (!(shape.maxSteer > 0.05 && shape.maxSteer < kPi / 2 - 0.05) || !(shape.steerRate > 0) ||
        !(shape.maxReverseSpeed > 0) || !(shape.maxSpeed > 0)) {
        return engine::Result<CarShape>::Error("\"" + car.name() +
                                               "\" cannot steer or drive both ways");
    }
    return shape;
}

Pose2 CarPose(const engine::Object& car) {
    return GroundPose(car.transform().position(), car.transform().rotation());
}

engine::Result<LevelMap> ReadLevelMap(const engine::World& world, const engine::Object& car,
                                      const CarShape& shape) {
    const engine::Object* bay = world.Find(kBayName);
    if (!bay) return engine::Result<LevelMap>::Error("the level has no \"Area_Finish\"");
    LevelMap map;
    map.bay.pose = GroundPose(bay->transform().position(), bay->transform().rotation());
    // Without a box on the bay its width and length keep their defaults. The sizes are made
    // positive because a mirrored scale is negative.
    if (const auto* trigger = bay->GetComponent<engine::BoxCollider>()) {
        const engine::Vector3 size =
            engine::Vector3::Scale(trigger->size(), bay->transform().lossyScale());
        map.bay.width = std::abs(size.x);
        map.bay.length = std::abs(size.z);
    }

    // The height of the car's origin stands for ground level in the height tests below.
    const double floor = car.transform().position().y;
    for (const engine::BoxCollider* box : world.FindObjectsOfType<engine::BoxCollider>()) {
        if (!box->enabled() || box->isTrigger()) continue;
        const engine::Object& object = box->gameObject();
        // The car's own boxes would otherwise be obstacles at zero distance from its footprint.
        if (IsPartOf(object, car)) continue;
        const std::string name = ContactName(*box);
        const auto corners = Corners(*box);
        std::vector<Vec2> points;
        double low = std::numeric_limits<double>::infinity();
        double high = -low;
        for (const engine::Vector3& c : corners) {
            points.push_back(GroundPoint(c));
            low = std::min(low, double{c.y});
            high = std::max(high, double{c.y});
        }
        // Seen from above, the top and bottom corners of an upright box coincide; the hull reduces
        // the eight to four.
        const Polygon footprint = ConvexHull(std::move(points));
        // Tested before the height check, which would drop a ground box whose top lies level with
        // the car's origin.
        if (name == kGroundName) {
            GroundBox top{{footprint.corners[0]}, {footprint.corners[0]}};
            for (Vec2 p : footprint.corners) {
                top.min = {std::min(top.min.x, p.x), std::min(top.min.y, p.y)};
                top.max = {std::max(top.max.x, p.x), std::max(top.max.y, p.y)};
            }
            // Several ground boxes grow into one axis-aligned rectangle around them all, including
            // gaps between them.
            if (map.ground) {
                top.min = {std::min(top.min.x, map.ground->min.x),
                           std::min(top.min.y, map.ground->min.y)};
                top.max = {std::max(top.max.x, map.ground->max.x),
                           std::max(top.max.y, map.ground->max.y)};
            }
            map.ground = top;
            continue;
        }
        // Matches by prefix, so solid boxes whose names merely begin with the bay's do not block
        // the way into it.
        if (name.rfind(kBayName, 0) == 0) continue;
        // With the floor at 0 and the roof at 1.5, a beam starting at 1.7 is skipped, since the
        // limit is 1.6, while a kerb 0.1 high stays an obstacle.
        if (high < floor + kFlatHeight || low > floor + shape.top + kHeadroom) continue;
        map.obstacles.push_back({name, footprint});
    }
    return map;
}

}  // namespace parking::autopilot
