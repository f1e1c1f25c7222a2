#include "levelgen/Generator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "levelgen/Random.h"
#include "levelgen/SelfCheck.h"

namespace levelgen {

using engine::Result;
using engine::Status;

namespace {

constexpr double kWallThickness = 0.4;
constexpr double kWallHeight = 1.2;
constexpr double kKerbHeight = 0.6;
constexpr int kAttempts = 40;

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}
double RoundTo(double v, double step) {
    const double r = std::round(v / step) * step;
    return r == 0.0 ? 0.0 : r;  // no "-0" in the files
}

// Dimensions of the parked vehicles, metres.
struct Body {
    double halfWidth;
    double halfLength;
    double height;
};
constexpr Body kParkedCar{0.925, 2.15, 1.45};
constexpr Body kParkedVan{1.0, 2.45, 1.9};

// A straight wall that runs along a line beside the route, placed by how far it stands from
// that line. `side` puts it to the right (+1) or the left (-1) of the line's heading.
struct WallSpec {
    Vec2 base;
    double yaw = 0.0;
    double side = 1.0;
    double s0 = 0.0;  // where it begins and ends along the line, metres from `base`
    double s1 = 0.0;
    double offset = 0.0;  // from the line to the wall's near face
    double thickness = kWallThickness;
    double height = kWallHeight;
    ObstacleKind kind = ObstacleKind::Wall;

    [[nodiscard]] Vec2 dir() const { return Heading(yaw); }
    [[nodiscard]] Vec2 normal() const { return RightOf(yaw) * side; }
    [[nodiscard]] Vec2 FacePoint(double s) const { return base + dir() * s + normal() * offset; }
    [[nodiscard]] Box2 box() const {
        const Vec2 c = base + dir() * ((s0 + s1) / 2.0) + normal() * (offset + thickness / 2.0);
        return Box2::At(c, thickness / 2.0, (s1 - s0) / 2.0, yaw);
    }
    [[nodiscard]] Obstacle obstacle() const { return {kind, box(), height, 0}; }
};

// Makes the near faces of two walls meet at a corner outside the route: `a` runs on through
// the corner, `b` starts at `a`'s face.
void JoinCorner(WallSpec& a, WallSpec& b) {
    const double d = Cross(a.dir(), b.dir());
    if (std::abs(d) < 1e-6) return;
    const Vec2 gap = b.FacePoint(0.0) - a.FacePoint(0.0);
    const double sa = Cross(gap, b.dir()) / d;
    const double sb = Cross(gap, a.dir()) / d;
    a.s1 = sa + b.thickness;
    b.s0 = sb;
}

// The level in the bay's own frame (bay centre at the origin, its axis along +z, the opening of
// an end-on bay at -z), built around the route.
class LevelBuilder {
  public:
    LevelBuilder(const LevelPlan& plan, const CarShape& car, Random& random)
        : plan_(plan), car_(car), r_(random) {}

    Status Build();
    Level& level() { return level_; }

  private:
    Status OpenLot(bool walled);
    Status Row(double angle);
    Status Corridor(int turns);
    Status Parallel();

    void Start(const Route& route);
    [[nodiscard]] Pose2 Goal(Entry entry, double yaw) const;
    // Metres of the straight into an end-on bay: a car length, and more on easier levels.
    [[nodiscard]] double FinalStraight() const;
    [[nodiscard]] double Ramp() const { return plan_.ramp; }
    [[nodiscard]] bool Clear(const Box2& box, double margin) const;
    Status Push(WallSpec& wall, double margin, double minOffset = 0.0) const;
    void Extend(WallSpec& wall, bool atEnd, double margin, double most) const;
    // Adds an obstacle the layout needs; a route that runs into it is drawn again. Beside the
    // bay the car itself comes as close as the bay's own room allows.
    Status Need(const Obstacle& o, double margin);
    [[nodiscard]] double BesideBayMargin() const {
        const Bay& bay = level_.bay;
        const double room = std::min(bay.width - car_.width(), bay.length - car_.length()) / 2.0;
        return std::min(plan_.margin, room + plan_.bayClearance - 0.02);
    }
    // Adds an obstacle if it keeps clear of the route, the bay and the others.
    bool Offer(const Obstacle& o, double margin);
    Status RowOf(double aisleYaw, bool backWall);
    void Scatter(int count, const std::vector<ObstacleKind>& kinds);
    Obstacle Parked(Vec2 at, double yaw, bool van);

    const LevelPlan& plan_;
    const CarShape& car_;
    Random& r_;
    Level level_;
    std::unique_ptr<Sweep> sweep_;
};

Pose2 LevelBuilder::Goal(Entry entry, double yaw) const {
    return AxleOf(car_, Pose2{{0.0, 0.0}, entry == Entry::Forward ? yaw : WrapAngle(yaw + kPi)});
}

double LevelBuilder::FinalStraight() const {
    return car_.length() + plan_.approachExtra;
}

void LevelBuilder::Start(const Route& route) {
    level_.route = route;
    // Coarser than the self-check's: what is placed here keeps its margin to within a few
    // centimetres between these poses, far inside what the check asks.
    sweep_ = std::make_unique<Sweep>(car_, route, 0.05);
}

bool LevelBuilder::Clear(const Box2& box, double margin) const {
    return sweep_->Clearance(box, margin) >= margin;
}

Status LevelBuilder::Push(WallSpec& wall, double margin, double minOffset) const {
    auto ok = [&](double offset) {
        wall.offset = offset;
        return Clear(wall.box(), margin);
    };
    double low = minOffset;
    double high = minOffset + 40.0;
    if (ok(low)) return Status::Ok();
    if (!ok(high)) return Status::Error("no place for a wall clear of the route");
    for (int i = 0; i < 26; ++i) {
        const double mid = (low + high) / 2.0;
        (ok(mid) ? high : low) = mid;
    }
    wall.offset = high + 0.002;
    return Status::Ok();
}

// Lengthens a wall at one end as far as it stays clear, up to `most` metres.
void LevelBuilder::Extend(WallSpec& wall, bool atEnd, double margin, double most) const {
    const WallSpec original = wall;
    auto ok = [&](double e) {
        wall = original;
        (atEnd ? wall.s1 : wall.s0) += atEnd ? e : -e;
        return Clear(wall.box(), margin);
    };
    double low = 0.0;
    double high = most;
    if (ok(high)) return;
    for (int i = 0; i < 30; ++i) {
        const double mid = (low + high) / 2.0;
        (ok(mid) ? low : high) = mid;
    }
    ok(low);
}

Status LevelBuilder::Need(const Obstacle& o, double margin) {
    if (!Clear(o.footprint, margin))
        return Status::Error("an obstacle the layout needs stands in the way");
    level_.obstacles.push_back(o);
    return Status::Ok();
}

bool LevelBuilder::Offer(const Obstacle& o, double margin) {
    if (!Clear(o.footprint, margin)) return false;
    if (Distance(o.footprint, level_.bay.box()) < plan_.bayClearance + 0.2) return false;
    for (const Obstacle& other : level_.obstacles) {
        if (Distance(o.footprint, other.footprint) < 0.3) return false;
    }
    // Not in the way into the bay: the apron in front of its opening stays empty.
    if (Overlap(o.footprint, BayApron(level_.bay, car_, 0.5))) return false;
    level_.obstacles.push_back(o);
    return true;
}

Obstacle LevelBuilder::Parked(Vec2 at, double yaw, bool van) {
    const Body& b = van ? kParkedVan : kParkedCar;
    return {van ? ObstacleKind::Van : ObstacleKind::ParkedCar,
            Box2::At(at, b.halfWidth, b.halfLength, yaw), b.height, r_.Below(6)};
}

Status LevelBuilder::Build() {
    Bay& bay = level_.bay;
    bay.width = plan_.bayWidth;
    bay.length = plan_.bayLength;
    bay.endOn = true;
    bay.outward = kPi;  // the opening at -z
    switch (plan_.family) {
        case Family::OpenLot:
            return OpenLot(false);
        case Family::Garage:
            return OpenLot(true);
        case Family::Row:
            return Row(kPi / 2.0);
        case Family::Angled:
            return Row(Radians(plan_.rowAngleDeg));
        case Family::CorridorL:
            return Corridor(1);
        case Family::CorridorS:
            return Corridor(2);
        case Family::Parallel:
            bay.endOn = false;
            bay.outward = -kPi / 2.0;  // the lane along -x
            return Parallel();
    }
    return Status::Error("unknown family");
}

// A bay on open ground (or a walled box with one open end) reached by one or two turns;
// tail first, the car drives past, then reverses round into it.
Status LevelBuilder::OpenLot(bool walled) {
    const Entry entry = plan_.entry;
    const double radius = plan_.turnRadius;
    const double k = 1.0 / radius;
    RouteBuilder b(Goal(entry, 0.0));
    if (entry == Entry::Forward) {
        b.Before(Segment::Straight(FinalStraight()));
        const double turn = Radians(r_.Uniform(0.0, Lerp(60.0, 120.0, Ramp())));
        const double sign = r_.Sign();
        if (turn > Radians(8.0)) b.Before(Segment::Arc(radius * turn, sign * k));
        if (Ramp() > 0.3 && r_.Chance(0.5)) {
            b.Before(Segment::Straight(r_.Uniform(1.0, 4.0)));
            b.Before(Segment::Arc(radius * Radians(r_.Uniform(30.0, 90.0)), -sign * k));
        }
    } else {
        b.Before(Segment::Straight(-FinalStraight()));
        const double turn = Radians(r_.Uniform(70.0, 110.0));
        b.Before(Segment::Arc(-radius * turn, r_.Sign() * k));
        b.Before(Segment::Straight(r_.Uniform(2.5, 5.0)));
        if (r_.Chance(0.6))
            b.Before(Segment::Arc(radius * Radians(r_.Uniform(20.0, 80.0)), r_.Sign() * k));
    }
    b.Before(Segment::Straight(r_.Uniform(3.0, 7.0)));
    Start(b.route());

    const Bay& bay = level_.bay;
    const double c = plan_.bayClearance;
    if (walled) {
        // Side walls and a back wall, the clearance away from the bay.
        const double t = 0.3;
        const double h = 2.0;
        const double back = bay.length / 2.0 + c;
        const double side = bay.width / 2.0 + c + t / 2.0;
        const double half = (bay.length + c + t) / 2.0;
        const double mid = -bay.length / 2.0 + half;
        for (const double s : {-1.0, 1.0}) {
            Status st =
                Need({ObstacleKind::Wall, Box2::At({s * side, mid}, t / 2.0, half, 0.0), h, 0},
                     BesideBayMargin());
            if (!st) return st;
        }
        Status st = Need(
            {ObstacleKind::Wall,
             Box2::At({0.0, back + t / 2.0}, t / 2.0, bay.width / 2.0 + c + t, kPi / 2.0), h, 0},
            BesideBayMargin());
        if (!st) return st;
    } else {
        // Open ground: sometimes a barrier behind the bay, cones at its back corners.
        if (r_.Chance(0.5)) {
            const Obstacle barrier{
                ObstacleKind::Barrier,
                Box2::At({0.0, bay.length / 2.0 + c + 0.3}, 0.3, bay.width / 2.0 + 0.5, kPi / 2.0),
                1.0, 0};
            if (Clear(barrier.footprint, plan_.margin)) level_.obstacles.push_back(barrier);
        }
        if (r_.Chance(Lerp(0.3, 0.9, Ramp()))) {
            for (const double s : {-1.0, 1.0}) {
                const Vec2 at{s * (bay.width / 2.0 + c + 0.25), bay.length / 2.0 - 0.25};
                const Obstacle cone{ObstacleKind::Cone, Box2::At(at, 0.25, 0.25, 0.0), 0.8, 0};
                if (Clear(cone.footprint, 0.3)) level_.obstacles.push_back(cone);
            }
        }
    }
    if (walled) {
        Scatter(plan_.looseObstacles,
                {ObstacleKind::Crate, ObstacleKind::Barrier, ObstacleKind::Cone});
    } else {
        Scatter(plan_.looseObstacles, {ObstacleKind::Crate, ObstacleKind::Cone,
                                       ObstacleKind::Barrier, ObstacleKind::Post});
    }
    return Status::Ok();
}

// The parked cars either side of the bay along the aisle heading `aisleYaw` (square or slanted
// to the bays), and a wall or kerb behind them.
Status LevelBuilder::RowOf(double aisleYaw, bool backWall) {
    const Bay& bay = level_.bay;
    const double c = plan_.bayClearance;
    const Vec2 along = Heading(aisleYaw);
    const double across = std::abs(along.x);  // sin of the angle between aisle and bays
    const int places = 2 + r_.Below(2) + static_cast<int>(std::lround(2.0 * Ramp()));
    std::vector<Box2> row{bay.box()};
    for (const double side : {-1.0, 1.0}) {
        double reach = bay.width / 2.0 + c;  // across the bays, from the bay's axis
        for (int i = 1; i <= places; ++i) {
            const bool van = r_.Chance(0.2);
            const Body& body = van ? kParkedVan : kParkedCar;
            const double centre = reach + body.halfWidth;
            reach = centre + body.halfWidth + (bay.width - car_.width()) + 2.0 * c +
                    r_.Uniform(0.0, 0.3);
            const bool taken = r_.Chance(plan_.neighbourFill) || (i == 1 && Ramp() >= 0.35);
            if (!taken) continue;
            // Parked a little deeper into their bays than the bay's centre, never out of them.
            const Vec2 at = along * (side * centre / across) + Vec2{0.0, r_.Uniform(0.0, 0.25)};
            const Obstacle car = Parked(at, r_.Chance(0.5) ? 0.0 : kPi, van);
            if (i == 1) {
                Status s = Need(car, BesideBayMargin());
                if (!s) return s;
            } else if (!Offer(car, plan_.margin)) {
                continue;
            }
            row.push_back(car.footprint);
        }
    }
    if (backWall) {
        // Behind the bays: the normal of the aisle that points into them.
        Vec2 back = RightOf(aisleYaw);
        if (back.y < 0.0) back = -back;
        double far = std::numeric_limits<double>::lowest();
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
        for (const Box2& b : row) {
            for (const Vec2& p : b.Corners()) {
                far = std::max(far, Dot(p, back));
                low = std::min(low, Dot(p, along));
                high = std::max(high, Dot(p, along));
            }
        }
        const double gap = std::max(c, 0.3);
        const bool kerb = r_.Chance(0.3);
        const double t = kerb ? 0.3 : kWallThickness;
        const Vec2 centre = back * (far + gap + t / 2.0) + along * ((low + high) / 2.0);
        level_.obstacles.push_back({kerb ? ObstacleKind::Kerb : ObstacleKind::Wall,
                                    Box2::At(centre, t / 2.0, (high - low) / 2.0 + 0.5, aisleYaw),
                                    kerb ? kKerbHeight : kWallHeight, 0});
    }
    return Status::Ok();
}

// Bays side by side along an aisle, square (angle 90 degrees) or slanted; the car comes down
// the aisle and turns in, or drives past and reverses in.
Status LevelBuilder::Row(double angle) {
    const Entry entry = plan_.entry;
    const double radius = plan_.turnRadius;
    const double sign = r_.Sign();
    RouteBuilder b(Goal(entry, 0.0));
    if (entry == Entry::Forward) {
        b.Before(Segment::Straight(FinalStraight()));
        b.Before(Segment::Arc(radius * angle, sign / radius));
    } else {
        b.Before(Segment::Straight(-FinalStraight()));
        b.Before(Segment::Arc(-radius * angle, sign / radius));
    }
    const Pose2 aisle = b.head();
    const double run =
        entry == Entry::Forward ? r_.Uniform(5.0, 10.0) : radius + r_.Uniform(3.0, 8.0);
    b.Before(Segment::Straight(run));
    Start(b.route());

    Status s = RowOf(aisle.yaw, r_.Chance(Lerp(0.5, 0.95, Ramp())));
    if (!s) return s;

    // The far side of the aisle: a wall, or a row of cars parked facing it, the margin away
    // from the car's way.
    Vec2 back = RightOf(aisle.yaw);
    if (back.y < 0.0) back = -back;
    WallSpec far;
    far.base = aisle.position;
    far.yaw = aisle.yaw;
    far.side = Dot(RightOf(aisle.yaw), back) > 0.0 ? -1.0 : 1.0;
    double low = 0.0;
    double high = 0.0;
    sweep_->Extent(far.base, far.dir(), low, high);
    far.s0 = low - 1.0;
    far.s1 = high + 1.0;
    s = Push(far, plan_.margin);
    if (!s) return s;
    if (r_.Chance(0.5)) {
        level_.obstacles.push_back(far.obstacle());
    } else {
        // Cars nose to the line, every 2.6 m along it.
        for (double at = far.s0 + 1.5; at < far.s1 - 1.0; at += 2.6 + r_.Uniform(0.0, 0.6)) {
            const bool van = r_.Chance(0.2);
            const Body& body = van ? kParkedVan : kParkedCar;
            const Vec2 p = far.FacePoint(at) + far.normal() * (body.halfLength + 0.05);
            Offer(Parked(p, WrapAngle(far.yaw + kPi / 2.0), van), plan_.margin);
        }
    }
    double front = std::numeric_limits<double>::max();
    for (const Vec2& p : level_.bay.box().Corners())
        front = std::min(front, Dot(p, back));
    level_.figures.laneWidth = front - Dot(far.FacePoint(0.0), back);
    Scatter(plan_.looseObstacles / 2, {ObstacleKind::Cone, ObstacleKind::Post});
    return Status::Ok();
}

// A corridor between walls with one or two turns. Nose first it ends in the bay, walled on
// three sides; tail first it opens into a yard where the bay lies in a row of parked cars.
Status LevelBuilder::Corridor(int turns) {
    const Entry entry = plan_.entry;
    const double radius = plan_.turnRadius;
    const double k = 1.0 / radius;
    const Bay& bay = level_.bay;
    RouteBuilder b(Goal(entry, 0.0));
    // Legs of the corridor, as indices into the route (time order) once it is built.
    int legs = 0;
    if (entry == Entry::Forward) {
        b.Before(Segment::Straight(FinalStraight() + r_.Uniform(0.0, 2.0)));
        const double sign = r_.Sign();
        b.Before(Segment::Arc(radius * kPi / 2.0, sign * k));
        b.Before(Segment::Straight(r_.Uniform(3.0, 8.0)));
        if (turns == 2) {
            b.Before(Segment::Arc(radius * kPi / 2.0, -sign * k));
            b.Before(Segment::Straight(r_.Uniform(3.0, 7.0)));
        }
        legs = turns + 1;  // the last leg runs into the bay
    } else {
        b.Before(Segment::Straight(-FinalStraight()));
        b.Before(Segment::Arc(-radius * kPi / 2.0, r_.Sign() * k));
        const double aisleYaw = b.head().yaw;
        b.Before(Segment::Straight(radius + r_.Uniform(2.0, 4.0)));
        // Out of the corridor, which comes towards the row from the far side of the aisle.
        const double into = aisleYaw > 0.0 ? 1.0 : -1.0;
        b.Before(Segment::Arc(radius * kPi / 2.0, into * k));
        b.Before(Segment::Straight(r_.Uniform(3.0, 7.0)));
        if (turns == 2) {
            b.Before(Segment::Arc(radius * kPi / 2.0, -into * k));
            b.Before(Segment::Straight(r_.Uniform(3.0, 6.0)));
        }
        legs = turns;  // the corridor ends before the yard
    }
    Start(b.route());
    const std::vector<Pose2> points = level_.route.Waypoints();
    const std::vector<Segment>& segs = level_.route.segments;

    // Two walls per leg (straight segments 0, 2, 4, ...), each pushed clear of the route.
    std::vector<WallSpec> left(static_cast<size_t>(legs));
    std::vector<WallSpec> right(static_cast<size_t>(legs));
    const double rearOverhang = car_.rearAxle - car_.rear;
    const double frontOverhang = car_.front - car_.rearAxle;
    for (int i = 0; i < legs; ++i) {
        const size_t seg = static_cast<size_t>(2 * i);
        const Pose2& from = points[seg];
        const double length = segs[seg].length;
        const bool last = i == legs - 1;
        const bool intoBay = last && entry == Entry::Forward;
        for (WallSpec* w : {&left[static_cast<size_t>(i)], &right[static_cast<size_t>(i)]}) {
            w->base = from.position;
            w->yaw = from.yaw;
            w->side = w == &left[static_cast<size_t>(i)] ? -1.0 : 1.0;
            w->s0 = i == 0 ? -(rearOverhang + plan_.margin + 0.6) : 0.0;
            w->s1 = length;
            // Past a turn the outer wall runs on to meet the next leg's; the inner one stops.
            if (!last) {
                const bool outer = (segs[seg + 1].curvature > 0.0) == (w->side < 0.0);
                if (outer) w->s1 += radius + frontOverhang + 2.0;
            }
            if (i > 0) {
                const bool outer = (segs[seg - 1].curvature > 0.0) == (w->side < 0.0);
                if (outer) w->s0 -= radius + frontOverhang + 2.0;
            }
            if (intoBay)
                w->s1 = bay.length / 2.0 + plan_.bayClearance + kWallThickness - from.position.y;
            if (last && !intoBay) w->s1 = length + frontOverhang * 0.5;
            Status s = Push(*w, plan_.margin, intoBay ? bay.width / 2.0 + plan_.bayClearance : 0.0);
            if (!s) return s;
        }
    }
    std::vector<std::pair<const WallSpec*, const WallSpec*>> corners;
    for (int i = 0; i + 1 < legs; ++i) {
        const bool rightTurn = segs[static_cast<size_t>(2 * i + 1)].curvature > 0.0;
        WallSpec& outerA = rightTurn ? left[static_cast<size_t>(i)] : right[static_cast<size_t>(i)];
        WallSpec& outerB =
            rightTurn ? left[static_cast<size_t>(i + 1)] : right[static_cast<size_t>(i + 1)];
        JoinCorner(outerA, outerB);
        WallSpec& innerA = rightTurn ? right[static_cast<size_t>(i)] : left[static_cast<size_t>(i)];
        WallSpec& innerB =
            rightTurn ? right[static_cast<size_t>(i + 1)] : left[static_cast<size_t>(i + 1)];
        Extend(innerA, true, plan_.margin, radius);
        Extend(innerB, false, plan_.margin, radius);
        corners.push_back({&innerA, &innerB});
    }
    // Behind the start the corridor is closed; the first leg's walls run back to meet it.
    WallSpec cap;
    const Pose2& start = points.front();
    cap.base = start.position;
    cap.yaw = WrapAngle(start.yaw + kPi / 2.0);  // runs across; its right is backwards
    cap.side = 1.0;
    cap.s0 = -(left.front().offset + kWallThickness);
    cap.s1 = right.front().offset + kWallThickness;
    Status s = Push(cap, plan_.margin);
    if (!s) return s;
    for (WallSpec* w : {&left.front(), &right.front()})
        w->s0 = std::min(w->s0, -(cap.offset + kWallThickness));
    s = Need(cap.obstacle(), plan_.margin);
    if (!s) return s;

    double narrowest = std::numeric_limits<double>::max();
    for (int i = 0; i < legs; ++i) {
        const WallSpec& l = left[static_cast<size_t>(i)];
        const WallSpec& r = right[static_cast<size_t>(i)];
        narrowest = std::min(narrowest, l.offset + r.offset);
        s = Need(l.obstacle(), plan_.margin);
        if (!s) return s;
        s = Need(r.obstacle(), plan_.margin);
        if (!s) return s;
    }
    level_.figures.laneWidth = narrowest;
    // Inside each turn a short wall across the corner closes the corridor: between the ends of
    // the two inner walls it bows away from the car, which turns round outside it.
    for (const auto& [a, b] : corners) {
        // From a little way back along both walls, so the piece overlaps their ends.
        for (const double back : {0.2, 0.5, 1.0, 1.5}) {
            const Vec2 from = a->FacePoint(a->s1 - back) + a->normal() * (a->thickness / 2.0);
            const Vec2 to = b->FacePoint(b->s0 + back) + b->normal() * (b->thickness / 2.0);
            const Vec2 d = to - from;
            const Obstacle piece{ObstacleKind::Wall,
                                 Box2::At((from + to) * 0.5, kWallThickness / 2.0, d.length() / 2.0,
                                          std::atan2(d.x, d.y)),
                                 kWallHeight, 0};
            if (d.length() > 0.1 && Clear(piece.footprint, plan_.margin)) {
                level_.obstacles.push_back(piece);
                break;
            }
        }
    }

    if (entry == Entry::Forward) {
        // The corridor's end is the bay's back wall.
        const WallSpec& l = left.back();
        const WallSpec& r = right.back();
        const double back = bay.length / 2.0 + plan_.bayClearance;
        const double x0 = l.FacePoint(0.0).x - kWallThickness;
        const double x1 = r.FacePoint(0.0).x + kWallThickness;
        s = Need({ObstacleKind::Wall,
                  Box2::At({(x0 + x1) / 2.0, back + kWallThickness / 2.0}, kWallThickness / 2.0,
                           (x1 - x0) / 2.0, kPi / 2.0),
                  kWallHeight, 0},
                 BesideBayMargin());
        if (!s) return s;
        Scatter(plan_.looseObstacles / 3, {ObstacleKind::Cone});
    } else {
        s = RowOf(level_.route.Waypoints()[static_cast<size_t>(2 * legs)].yaw, true);
        if (!s) return s;
        Scatter(plan_.looseObstacles / 2, {ObstacleKind::Cone, ObstacleKind::Crate});
    }
    return Status::Ok();
}

// A gap between cars parked along a kerb, the car reversing into it in one S-shaped move from
// the lane beside them. The gap is the planned slack longer than the car, or longer if the best
// of a few S moves needs more to keep the margin from the cars either side.
Status LevelBuilder::Parallel() {
    Bay& bay = level_.bay;
    const double c = plan_.bayClearance;
    // Past the cars either side of the gap the car comes closer than along open ways: how
    // close is what makes the move hard.
    const double margin = std::min(plan_.margin, Lerp(0.9, 0.4, Ramp()));
    const bool vanAhead = r_.Chance(0.25);
    const bool vanBehind = r_.Chance(0.25);
    const Body& ahead = vanAhead ? kParkedVan : kParkedCar;
    const Body& behind = vanBehind ? kParkedVan : kParkedCar;
    const double kerbX = bay.width / 2.0 + c;
    const Box2 kerbProbe = Box2::At({kerbX + 0.15, 0.0}, 0.15, 30.0, 0.0);
    const Pose2 goal = Goal(Entry::Reverse, kPi);  // facing +z, the lane's way

    // The S: reverse to the right then to the left, `lane` metres across, then pull forward.
    auto build = [&](double radius, double lane, double pull) {
        const double turn = std::acos(1.0 - lane / (2.0 * radius));
        RouteBuilder b(goal);
        if (pull > 0.0) b.Before(Segment::Straight(pull));
        b.Before(Segment::Arc(-radius * turn, -1.0 / radius));
        b.Before(Segment::Arc(-radius * turn, 1.0 / radius));
        return b;
    };
    // Where a parked car must stand at the least, along the kerb on one side, to keep the margin
    // from the car's way.
    auto nearest = [&](const Sweep& sweep, const Body& body, double side) {
        double low = 0.0;
        double high = 30.0;
        for (int i = 0; i < 18; ++i) {
            const double mid = (low + high) / 2.0;
            const Box2 b = Box2::At({0.0, side * mid}, body.halfWidth, body.halfLength, 0.0);
            (sweep.Clearance(b, margin) >= margin ? high : low) = mid;
        }
        return high;
    };
    // The gentlest S that fits the planned gap; if none does, the one that needs the least.
    const double plannedHalf = (car_.length() + plan_.parallelSlack) / 2.0 - c;
    double bestHalf = std::numeric_limits<double>::max();
    double bestRadius = 0.0;
    double bestLane = 0.0;
    double bestPull = 0.0;
    const double tightest = car_.minTurnRadius() + 0.6;
    for (double radius = tightest; radius <= std::max(tightest, plan_.turnRadius) + 0.01;
         radius += 0.5) {
        for (const double extra : {0.1, 0.4, 0.7}) {
            const double lane = car_.width() + margin + extra;
            if (lane >= 2.0 * radius) continue;
            for (const double pull : {0.0, 0.3, 0.6, 0.9}) {
                const Sweep sweep(car_, build(radius, lane, pull).route(), 0.05);
                if (sweep.Clearance(kerbProbe) < margin + 0.02) continue;
                const double half = std::max(nearest(sweep, ahead, 1.0) - ahead.halfLength - c,
                                             nearest(sweep, behind, -1.0) - behind.halfLength - c);
                const bool fits = half <= plannedHalf;
                const bool bestFits = bestHalf <= plannedHalf;
                const bool better = fits ? (!bestFits || radius > bestRadius ||
                                            (radius == bestRadius && half < bestHalf))
                                         : (!bestFits && half < bestHalf);
                if (better) {
                    bestHalf = half;
                    bestRadius = radius;
                    bestLane = lane;
                    bestPull = pull;
                }
            }
        }
    }
    if (bestRadius == 0.0) return Status::Error("no S move into the gap keeps off the kerb");
    bay.length = std::max(2.0 * plannedHalf, 2.0 * bestHalf + 0.05);
    const double frontZ = bay.length / 2.0 + c + ahead.halfLength;
    const double backZ = -(bay.length / 2.0 + c + behind.halfLength);

    // Down the lane from behind the parked car at the back, past the gap, then the S.
    RouteBuilder b = build(bestRadius, bestLane, bestPull);
    const double startZ =
        backZ - behind.halfLength - (car_.front - car_.rearAxle) - r_.Uniform(2.0, 5.0);
    b.Before(Segment::Straight(b.head().position.y - startZ));
    Start(b.route());
    Status s = Need(Parked({0.0, frontZ}, r_.Chance(0.7) ? 0.0 : kPi, vanAhead), margin);
    if (!s) return s;
    s = Need(Parked({0.0, backZ}, r_.Chance(0.7) ? 0.0 : kPi, vanBehind), margin);
    if (!s) return s;
    // More cars along the kerb, the kerb itself, and the lane's far side.
    double reachAhead = frontZ + ahead.halfLength;
    double reachBehind = backZ - behind.halfLength;
    for (int i = 0; i < 2 + static_cast<int>(std::lround(2.0 * Ramp())); ++i) {
        const bool van = r_.Chance(0.2);
        const Body& body = van ? kParkedVan : kParkedCar;
        const double gapA = r_.Uniform(0.8, 2.5);
        const double gapB = r_.Uniform(0.8, 2.5);
        if (r_.Chance(plan_.neighbourFill))
            Offer(Parked({0.0, reachAhead + gapA + body.halfLength}, 0.0, van), margin);
        if (r_.Chance(plan_.neighbourFill))
            Offer(Parked({0.0, reachBehind - gapB - body.halfLength}, 0.0, van), margin);
        reachAhead += gapA + 2.0 * body.halfLength;
        reachBehind -= gapB + 2.0 * body.halfLength;
    }
    double low = 0.0;
    double high = 0.0;
    sweep_->Extent({0.0, 0.0}, {0.0, 1.0}, low, high);
    low = std::min(low, reachBehind) - 1.0;
    high = std::max(high, reachAhead) + 1.0;
    level_.obstacles.push_back(
        {ObstacleKind::Kerb,
         Box2::At({kerbX + 0.15, (low + high) / 2.0}, 0.15, (high - low) / 2.0, 0.0), kKerbHeight,
         0});
    WallSpec far;
    far.base = {0.0, 0.0};
    far.yaw = 0.0;
    far.side = -1.0;  // on the lane's left, towards -x
    far.s0 = low;
    far.s1 = high;
    s = Push(far, plan_.margin);
    if (!s) return s;
    if (r_.Chance(0.5)) {
        level_.obstacles.push_back(far.obstacle());
    } else {
        for (double at = low + 1.0; at < high - 4.0; at += 5.2 + r_.Uniform(0.0, 1.5)) {
            const Vec2 p = far.FacePoint(at + kParkedCar.halfLength) +
                           far.normal() * (kParkedCar.halfWidth + 0.05);
            Offer(Parked(p, 0.0, false), plan_.margin);
        }
    }
    level_.figures.laneWidth = far.offset - kParkedCar.halfWidth;
    Scatter(plan_.looseObstacles / 3, {ObstacleKind::Cone, ObstacleKind::Post});
    return Status::Ok();
}

// Loose obstacles near the route: each keeps the margin from the car, more than the clearance
// from the bay and some room from every other obstacle.
void LevelBuilder::Scatter(int count, const std::vector<ObstacleKind>& choice) {
    const std::vector<Pose2> poses = level_.route.Samples(0.5);
    int placed = 0;
    for (int tries = 0; placed < count && tries < 60 * count; ++tries) {
        const Pose2& p = poses[static_cast<size_t>(r_.Below(static_cast<int>(poses.size())))];
        const ObstacleKind kind =
            choice[static_cast<size_t>(r_.Below(static_cast<int>(choice.size())))];
        Obstacle o;
        o.kind = kind;
        double halfWidth = 0.6;
        double halfLength = 0.6;
        double yaw = r_.Uniform(0.0, kPi);
        switch (kind) {
            case ObstacleKind::Cone:
                halfWidth = halfLength = 0.25;
                o.height = 0.8;
                break;
            case ObstacleKind::Crate:
                o.height = 1.2;
                break;
            case ObstacleKind::Barrier:
                halfWidth = 0.3;
                halfLength = 1.5;
                o.height = 1.0;
                yaw = p.yaw;  // along the way, as a lane divider stands
                break;
            case ObstacleKind::Post:
                halfWidth = halfLength = 0.2;
                o.height = 1.5;
                break;
            default:
                break;
        }
        const double side = r_.Sign();
        const double reach =
            car_.halfWidth + plan_.margin + std::max(halfWidth, halfLength) + r_.Uniform(0.0, 2.5);
        const Vec2 at = p.Point(side * reach, r_.Uniform(0.0, car_.front - car_.rearAxle));
        o.footprint = Box2::At(at, halfWidth, halfLength, yaw);
        if (Offer(o, plan_.margin)) ++placed;
    }
}

// Turns the layout by the plan's angle, moves it to the middle of the ground, and rounds what
// will be written to the millimetre (angles to a hundredth of a degree).
void Place(Level& level, const CarShape& car, double yawDeg) {
    const double a = Radians(yawDeg);
    auto turn = [&](Vec2 p) {
        return Vec2{p.x * std::cos(a) + p.y * std::sin(a), -p.x * std::sin(a) + p.y * std::cos(a)};
    };
    auto turnPose = [&](Pose2 p) { return Pose2{turn(p.position), WrapAngle(p.yaw + a)}; };
    level.route.start = turnPose(level.route.start);
    level.bay.pose = turnPose(level.bay.pose);
    level.bay.outward = WrapAngle(level.bay.outward + a);
    for (Obstacle& o : level.obstacles) {
        o.footprint.center = turn(o.footprint.center);
        o.footprint.yaw = WrapAngle(o.footprint.yaw + a);
    }
    double lowX = std::numeric_limits<double>::max();
    double lowZ = lowX;
    double highX = std::numeric_limits<double>::lowest();
    double highZ = highX;
    auto grow = [&](const Box2& b) {
        for (const Vec2& p : b.Corners()) {
            lowX = std::min(lowX, p.x);
            highX = std::max(highX, p.x);
            lowZ = std::min(lowZ, p.y);
            highZ = std::max(highZ, p.y);
        }
    };
    for (const Obstacle& o : level.obstacles)
        grow(o.footprint);
    for (const Pose2& p : level.route.Samples(0.5))
        grow(CarBox(car, p));
    grow(level.bay.box());
    const Vec2 middle{RoundTo((lowX + highX) / 2.0, 0.5), RoundTo((lowZ + highZ) / 2.0, 0.5)};
    level.route.start.position = level.route.start.position - middle;
    level.bay.pose.position = level.bay.pose.position - middle;
    for (Obstacle& o : level.obstacles)
        o.footprint.center = o.footprint.center - middle;

    auto roundYaw = [](double yaw) { return WrapAngle(Radians(RoundTo(Degrees(yaw), 0.01))); };
    auto roundPoint = [](Vec2 p) { return Vec2{RoundTo(p.x, 0.001), RoundTo(p.y, 0.001)}; };
    level.start = OriginOf(car, level.route.start);
    level.start = {roundPoint(level.start.position), roundYaw(level.start.yaw)};
    level.bay.pose = {roundPoint(level.bay.pose.position), roundYaw(level.bay.pose.yaw)};
    level.bay.width = RoundTo(level.bay.width, 0.001);
    level.bay.length = RoundTo(level.bay.length, 0.001);
    for (Obstacle& o : level.obstacles) {
        o.footprint.center = roundPoint(o.footprint.center);
        o.footprint.yaw = roundYaw(o.footprint.yaw);
        o.footprint.halfWidth = RoundTo(2.0 * o.footprint.halfWidth, 0.001) / 2.0;
        o.footprint.halfLength = RoundTo(2.0 * o.footprint.halfLength, 0.001) / 2.0;
        o.height = RoundTo(o.height, 0.001);
    }
}

}  // namespace

Result<Level> GenerateLevel(const LevelPlan& plan, const CarShape& car, std::uint64_t seed) {
    Random random = Random::For(seed, 1'000 + static_cast<std::uint64_t>(plan.number));
    std::string why;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        LevelBuilder builder(plan, car, random);
        Status built = builder.Build();
        if (!built) {
            why = built.error();
            continue;  // another draw of the random choices
        }
        Level level = std::move(builder.level());
        level.number = plan.number;
        level.family = plan.family;
        level.entry = plan.entry;
        Place(level, car, plan.worldYawDeg);
        // The proof: a level that is built but fails it is a fault of the generator.
        auto figures = CheckLevel(level, car);
        if (!figures) return figures.status();
        level.figures = *figures;
        return level;
    }
    return Result<Level>::Error("level " + std::to_string(plan.number) + ": no layout of family " +
                                FamilyName(plan.family) + " fits after " +
                                std::to_string(kAttempts) + " draws (" + why + ")");
}

Result<std::vector<Level>> GenerateLevels(std::uint64_t seed, const CarShape& car, int first,
                                          int last) {
    if (first < kFirstGeneratedLevel || last > kLastLevel || first > last)
        return Result<std::vector<Level>>::Error(
            "levels " + std::to_string(first) + " to " + std::to_string(last) +
            " are not all generated ones (" + std::to_string(kFirstGeneratedLevel) + " to " +
            std::to_string(kLastLevel) + ")");
    std::vector<Level> levels;
    for (const LevelPlan& plan : PlanLevels(seed, car)) {
        if (plan.number < first || plan.number > last) continue;
        auto level = GenerateLevel(plan, car, seed);
        if (!level) return level.status();
        levels.push_back(std::move(level).value());
    }
    return levels;
}

}  // namespace levelgen
