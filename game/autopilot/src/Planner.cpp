#include "autopilot/Planner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <queue>

namespace parking::autopilot {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr const char* kEdgeName = "the edge of the ground";
// Metres of the strips laid just off the ground's edges.
constexpr double kEdgeWidth = 1.0;
// Metres the search area reaches beyond the start and the bay.
constexpr double kRegionReach = 15.0;
// Metres: the cells of the flood fill that leads the search (coarser than the search's own).
constexpr double kFloodCell = 1.0;
// Metres the field holds beyond what its quick test asks of it.
constexpr double kFieldSlack = 0.1;
// The largest margin the field's quick test serves, metres (a larger one is tested shape by
// shape).
constexpr double kFieldMargin = 0.5;
// Metres between the poses a move or a shot is checked at.
constexpr double kCheckStep = 0.25;
// The Reeds-Shepp estimate and shots are used within this many metres of the bay...
constexpr double kShotRange = 18.0;
// ... shots from every pose taken within the first range, every few within the second, and
// now and then beyond.
constexpr double kShotAlways = 5.0;
constexpr double kShotOften = 12.0;
constexpr int kShotEveryNear = 3;
constexpr int kShotEveryFar = 8;
// After the first way is found the search looks on for half as many poses again and this many.
constexpr int kLookOnFor = 100;
// Shots checked against the obstacles per pose, cheapest first.
constexpr int kShotsTried = 6;
// How close a shot's end must come to its target: metres per metre of the turning radius, and
// radians (as the Reeds-Shepp words are checked).
constexpr double kEndTolerance = 1e-5;
// The shortest move the search makes when a whole step is not clear, metres.
constexpr double kShortestMove = 0.5;
// A run in one direction shorter than this is hard to drive precisely, metres.
constexpr double kShortestRun = 0.3;
// Within this many metres of the start or the goal the margin shrinks to what the car has
// there (the start may be tight, and so may the bay between its neighbours).
constexpr double kRelaxReach = 1.5;
constexpr double kGoalRelaxShare = 0.8;
// Half a square cell's diagonal, in cells (a little over, so a bound built on it holds).
constexpr double kHalfDiagonal = 0.7072;
// Discs along the footprint that the field's quick test covers it with.
constexpr int kFieldDiscs = 3;
// Steering settings of the search's moves.
constexpr int kSteers = 5;
// Metres a distance may have lost to the field's floats.
constexpr double kFieldRounding = 1e-5;

double Sq(double v) {
    return v * v;
}

}  // namespace

// CollisionMap.

void CollisionMap::AddShape(std::string name, Polygon polygon, bool edge) {
    Shape shape{std::move(name), std::move(polygon), {}, 0.0, edge, {}, {}, {}};
    shape.centre = shape.polygon.centre();
    shape.radius = shape.polygon.radius();
    const std::vector<Vec2>& corners = shape.polygon.corners;
    const size_t n = corners.size();
    for (size_t i = 0; i < n && n > 1; ++i) {
        const Vec2 edgeVector = corners[(i + 1) % n] - corners[i];
        const Vec2 normal{-edgeVector.y, edgeVector.x};
        if (Dot(normal, normal) == 0.0) continue;
        double low = kInfinity, high = -kInfinity;
        for (Vec2 c : corners) {
            low = std::min(low, Dot(c, normal));
            high = std::max(high, Dot(c, normal));
        }
        shape.normals.push_back(normal);
        shape.low.push_back(low);
        shape.high.push_back(high);
    }
    shapes_.push_back(std::move(shape));
}

CollisionMap::CollisionMap(const LevelMap& map, const CarShape& car, GroundBox region) : car_(car) {
    if (map.ground) {
        region.min = {std::max(region.min.x, map.ground->min.x),
                      std::max(region.min.y, map.ground->min.y)};
        region.max = {std::min(region.max.x, map.ground->max.x),
                      std::min(region.max.y, map.ground->max.y)};
    }
    region.max = {std::max(region.max.x, region.min.x), std::max(region.max.y, region.min.y)};
    region_ = region;
    centreAlong_ = (car.back + car.front) / 2.0 - car.rearAxle;
    centreAcross_ = (car.left + car.right) / 2.0;
    halfLength_ = (car.front - car.back) / 2.0;
    halfWidth_ = (car.right - car.left) / 2.0;

    shapes_.reserve(map.obstacles.size() + 4);
    for (const Obstacle& o : map.obstacles)
        AddShape(o.name, o.footprint, false);
    if (map.ground) {
        const GroundBox& g = *map.ground;
        const double w = kEdgeWidth;
        auto strip = [&](double x0, double y0, double x1, double y1) {
            AddShape(kEdgeName, Polygon{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}}, true);
        };
        strip(g.min.x - w, g.min.y - w, g.max.x + w, g.min.y);
        strip(g.min.x - w, g.max.y, g.max.x + w, g.max.y + w);
        strip(g.min.x - w, g.min.y, g.min.x, g.max.y);
        strip(g.max.x, g.min.y, g.max.x + w, g.max.y);
    }

    // The field: exact distances from each cell's centre, laid down shape by shape only within
    // the reach where a footprint test could ask for them (the quick test's discs at the
    // largest margin it serves, and the cell's slack).
    const double cap =
        std::hypot((halfLength_ + kFieldMargin) / kFieldDiscs, halfWidth_ + kFieldMargin) +
        cell_ * kHalfDiagonal + kFieldSlack;
    fieldCap_ = static_cast<float>(cap);
    columns_ = std::max(1, static_cast<int>(std::ceil((region_.max.x - region_.min.x) / cell_)));
    rows_ = std::max(1, static_cast<int>(std::ceil((region_.max.y - region_.min.y) / cell_)));
    field_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_),
                  static_cast<float>(cap));
    for (const Shape& s : shapes_) {
        double x0 = kInfinity, y0 = kInfinity, x1 = -kInfinity, y1 = -kInfinity;
        for (Vec2 c : s.polygon.corners) {
            x0 = std::min(x0, c.x);
            y0 = std::min(y0, c.y);
            x1 = std::max(x1, c.x);
            y1 = std::max(y1, c.y);
        }
        const int i0 =
            std::max(0, static_cast<int>(std::floor((x0 - cap - region_.min.x) / cell_)));
        const int i1 = std::min(columns_ - 1,
                                static_cast<int>(std::floor((x1 + cap - region_.min.x) / cell_)));
        const int j0 =
            std::max(0, static_cast<int>(std::floor((y0 - cap - region_.min.y) / cell_)));
        const int j1 =
            std::min(rows_ - 1, static_cast<int>(std::floor((y1 + cap - region_.min.y) / cell_)));
        // The shape's edges with their outward normals (unit): a point outside is nearest to
        // an edge that faces it.
        const std::vector<Vec2>& corners = s.polygon.corners;
        const size_t n = corners.size();
        double area = 0.0;
        for (size_t k = 0; k < n; ++k)
            area += Cross(corners[k], corners[(k + 1) % n]);
        struct Edge {
            Vec2 a, along, out;
            double length2, offset;
        };
        std::vector<Edge> edges;
        for (size_t k = 0; k < n; ++k) {
            const Vec2 a = corners[k];
            const Vec2 along = corners[(k + 1) % n] - a;
            const double length2 = Dot(along, along);
            if (length2 <= 0.0) continue;
            const double l = std::sqrt(length2);
            const Vec2 out =
                area >= 0.0 ? Vec2{along.y / l, -along.x / l} : Vec2{-along.y / l, along.x / l};
            edges.push_back({a, along, out, length2, Dot(out, a)});
        }
        const bool solid = n >= 3 && area != 0.0;
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const Vec2 c{region_.min.x + (i + 0.5) * cell_, region_.min.y + (j + 0.5) * cell_};
                float& f = field_[static_cast<size_t>(j) * static_cast<size_t>(columns_) +
                                  static_cast<size_t>(i)];
                double nearest2 = kInfinity;
                bool inside = solid;
                for (const Edge& e : edges) {
                    if (Dot(e.out, c) - e.offset <= 0.0 && solid) continue;
                    inside = false;
                    const Vec2 d = c - e.a;
                    const double t = std::clamp(Dot(d, e.along) / e.length2, 0.0, 1.0);
                    const Vec2 gap = d - e.along * t;
                    nearest2 = std::min(nearest2, Dot(gap, gap));
                }
                if (edges.empty()) {
                    const Vec2 d = c - corners.front();
                    nearest2 = Dot(d, d);
                    inside = false;
                }
                const double distance = inside ? 0.0 : std::sqrt(nearest2);
                f = std::min(f, static_cast<float>(distance));
            }
        }
    }
}

double CollisionMap::FieldAt(Vec2 p) const {
    const double fx = (p.x - region_.min.x) * perCell_;
    const double fy = (p.y - region_.min.y) * perCell_;
    if (!(fx >= 0.0 && fy >= 0.0 && fx < columns_ && fy < rows_)) return -1.0;
    const size_t i = static_cast<size_t>(fx);
    const size_t j = static_cast<size_t>(fy);
    return field_[j * static_cast<size_t>(columns_) + i];
}

double CollisionMap::FieldDistance(Vec2 p) const {
    const double d = FieldAt(p);
    // The point lies within half a cell's diagonal of the cell's centre.
    return d < 0.0 ? 0.0 : std::max(0.0, d - cell_ * kHalfDiagonal);
}

bool CollisionMap::Free(const Pose2& rear, double margin) const {
    return Free(rear.x, rear.y, std::cos(rear.heading), std::sin(rear.heading), margin);
}

bool CollisionMap::Free(double x, double y, double cos, double sin, double margin) const {
    // The footprint grown by the margin: a rectangle around its centre, along f and across s.
    const Vec2 f{cos, sin};
    const Vec2 s{-sin, cos};
    const double hl = halfLength_ + margin;
    const double hw = halfWidth_ + margin;
    const Vec2 c{x + f.x * centreAlong_ + s.x * centreAcross_,
                 y + f.y * centreAlong_ + s.y * centreAcross_};
    // Inside the region: its corners reach this far from the centre along each axis.
    const double ex = std::abs(f.x) * hl + std::abs(s.x) * hw;
    const double ey = std::abs(f.y) * hl + std::abs(s.y) * hw;
    if (c.x - ex < region_.min.x || c.y - ey < region_.min.y || c.x + ex > region_.max.x ||
        c.y + ey > region_.max.y)
        return false;

    // The field first: the rectangle is covered by discs along its middle. When every disc is
    // clear of the nearest shape the rectangle is; when a shape surely reaches into the part
    // of the rectangle around a disc's centre, the rectangle touches it.
    const double part = hl / kFieldDiscs;
    const double disc = std::sqrt(part * part + hw * hw);
    const double inner = std::min(part, hw);
    const double slack = cell_ * kHalfDiagonal;
    bool clear = true;
    for (int k = 0; k < kFieldDiscs; ++k) {
        const double along = -hl + (2 * k + 1) * part;
        const double d = FieldAt({c.x + f.x * along, c.y + f.y * along});
        if (d < 0.0) {
            clear = false;
            continue;
        }
        if (d + slack + kFieldRounding < inner && d < fieldCap_) return false;
        if (d - slack - kFieldRounding <= disc) clear = false;
    }
    if (clear) return true;

    // The separating-axis test against each shape near enough: the rectangle's two axes, then
    // the shape's edge normals. Touching counts as overlapping.
    const double reach = std::sqrt(hl * hl + hw * hw);
    for (const Shape& shape : shapes_) {
        if (Sq(c.x - shape.centre.x) + Sq(c.y - shape.centre.y) > Sq(reach + shape.radius))
            continue;
        bool apart = false;
        for (int axis = 0; axis < 2 && !apart; ++axis) {
            const Vec2 a = axis == 0 ? f : s;
            const double h = axis == 0 ? hl : hw;
            const double mid = Dot(c, a);
            double low = kInfinity, high = -kInfinity;
            for (Vec2 p : shape.polygon.corners) {
                const double d = Dot(p, a);
                low = std::min(low, d);
                high = std::max(high, d);
            }
            apart = high < mid - h || low > mid + h;
        }
        for (size_t i = 0; i < shape.normals.size() && !apart; ++i) {
            const Vec2 n = shape.normals[i];
            const double mid = Dot(c, n);
            const double r = hl * std::abs(Dot(f, n)) + hw * std::abs(Dot(s, n));
            apart = mid + r < shape.low[i] || mid - r > shape.high[i];
        }
        if (!apart) return false;
    }
    return true;
}

double CollisionMap::Clearance(const Pose2& rear, std::string* nearest) const {
    const Polygon footprint = car_.FootprintAt(rear);
    const Vec2 c = rear.At(centreAlong_, centreAcross_);
    const double reach = std::hypot(halfLength_, halfWidth_);
    double best = kInfinity;
    for (const Shape& s : shapes_) {
        if (s.edge) continue;
        // Nothing of this shape can be nearer than the gap between the two circles.
        if ((c - s.centre).length() - reach - s.radius >= best) continue;
        const double d = Distance(footprint, s.polygon);
        if (d < best) {
            best = d;
            if (nearest) *nearest = s.name;
        }
    }
    return best;
}

// The search.

namespace {

struct Node {
    Pose2 pose;
    double g = 0.0;
    int parent = -1;
    int direction = 0;  // of the move that led here; 0 at the start
    int steer = 2;      // index into the steering settings
    double curvature = 0.0;
    double length = 0.0;  // of the move that led here, metres; negative backwards
    double h = 0.0;       // the estimate of the cost left
    // The heading's cosine and sine, carried along the moves (no trigonometry per move).
    double cos = 1.0;
    double sin = 0.0;
    // `h` is the whole estimate; until then only its cheap part (the flood), which the whole
    // one is never below: the pose is queued on that and queued again with the whole one when
    // it first comes out (most poses queued never come out, and never need the costly part).
    bool whole = true;
};

// A pose carried with its heading's cosine and sine.
struct Frame {
    double x, y, heading, cos, sin;

    // This frame moved by `m`, given in its own frame.
    template <class Move>
    [[nodiscard]] Frame Then(const Move& m) const {
        double h = heading + m.turn;
        if (h > kPi) h -= 2.0 * kPi;
        if (h <= -kPi) h += 2.0 * kPi;
        return {x + cos * m.ahead - sin * m.across, y + sin * m.ahead + cos * m.across, h,
                cos * m.cos - sin * m.sin, sin * m.cos + cos * m.sin};
    }
};

// A move in the frame of the pose it starts from: metres ahead and across, the turn and its
// cosine and sine.
struct LocalMove {
    double ahead = 0.0, across = 0.0, turn = 0.0, cos = 1.0, sin = 0.0;

    static LocalMove Of(double curvature, double length) {
        LocalMove m;
        m.turn = curvature * length;
        m.cos = std::cos(m.turn);
        m.sin = std::sin(m.turn);
        if (std::abs(curvature) < 1e-12) {
            m.ahead = length;
        } else {
            m.ahead = m.sin / curvature;
            m.across = (1.0 - m.cos) / curvature;
        }
        return m;
    }
};

struct Queued {
    double f;
    int node;
    bool operator<(const Queued& o) const { return f > o.f; }
};

struct Shot {
    double cost;
    ReedsSheppPath path;
    size_t goal;
};

// What the search knows of the cells of its grid it has been to (a cell is a place and a
// heading bin): the cheapest cost it reached the cell with, whether it has taken a pose of the
// cell from its queue, and the cell's Reeds-Shepp estimate. A hash table (open addressing) over
// the cells touched: a search touches a few ten thousand of the million cells of its region, and
// the table is cleared and used again by the next search of the ladder.
class CellTable {
  public:
    struct Cell {
        uint64_t key = 0;  // the cell's index plus one; 0: a free slot
        float best = std::numeric_limits<float>::infinity();
        float reedsShepp = -1.0f;  // negative: not worked out yet
        bool closed = false;
    };

    void Clear() {
        if (slots_.empty()) slots_.resize(kFirstSlots);
        std::fill(slots_.begin(), slots_.end(), Cell{});
        used_ = 0;
    }

    // The cell, added when new; the reference lives until the next call.
    Cell& At(size_t index) {
        if (2 * (used_ + 1) > slots_.size()) Grow();
        const uint64_t key = static_cast<uint64_t>(index) + 1;
        const size_t mask = slots_.size() - 1;
        for (size_t at = Hash(key) & mask;; at = (at + 1) & mask) {
            Cell& cell = slots_[at];
            if (cell.key == key) return cell;
            if (cell.key == 0) {
                cell.key = key;
                ++used_;
                return cell;
            }
        }
    }

  private:
    static constexpr size_t kFirstSlots = size_t{1} << 16;

    static size_t Hash(uint64_t key) {
        return static_cast<size_t>((key * 0x9E3779B97F4A7C15ull) >> 20);
    }

    void Grow() {
        std::vector<Cell> old(slots_.size() * 2);
        old.swap(slots_);
        const size_t mask = slots_.size() - 1;
        for (const Cell& cell : old) {
            if (cell.key == 0) continue;
            size_t at = Hash(cell.key) & mask;
            while (slots_[at].key != 0)
                at = (at + 1) & mask;
            slots_[at] = cell;
        }
    }

    std::vector<Cell> slots_;
    size_t used_ = 0;
};

// One search. It grows a tree of moves from its roots and shoots at its targets: from the start
// to the bay's poses, or (`fromBay`) from the bay's poses out to the start, which is the same
// way driven the other way round and far quicker to find when the bay is the tight end.
class Search {
  public:
    Search(const CollisionMap& collisions, const CarShape& car, const Pose2& start,
           const std::vector<Pose2>& goals, const PlannerSettings& settings, CellTable& cells)
        : map_(collisions), car_(car), settings_(settings), cells_(cells) {
        radius_ = car.wheelbase / std::tan(car.maxSteer * settings.steerFraction);
        start_ = car.RearAxleOf(start);
        for (const Pose2& g : goals)
            goals_.push_back(car.RearAxleOf(g));
        const GroundBox& r = map_.region();
        columns_ = std::max(1, static_cast<int>(std::ceil((r.max.x - r.min.x) / settings.cell)));
        rows_ = std::max(1, static_cast<int>(std::ceil((r.max.y - r.min.y) / settings.cell)));
        // The moves of the search, check by check, in the frame of the pose they start from.
        const double kappa = 1.0 / radius_;
        const double steers[kSteers] = {-kappa, -kappa / 2, 0.0, kappa / 2, kappa};
        checks_ = std::max(1, static_cast<int>(std::ceil(settings.step / kCheckStep)));
        each_ = settings.step / checks_;
        moves_.resize(static_cast<size_t>(2 * kSteers * checks_));
        for (int d = 0; d < 2; ++d) {
            for (int k = 0; k < kSteers; ++k) {
                curvatures_[k] = steers[k];
                for (int c = 0; c < checks_; ++c) {
                    moves_[static_cast<size_t>((d * kSteers + k) * checks_ + c)] =
                        LocalMove::Of(steers[k], (d == 0 ? 1 : -1) * each_ * (c + 1));
                }
            }
        }
    }

    engine::Result<PlannedPath> Run() {
        const double m = settings_.margin;
        startMargin_ = std::min(m, std::max(0.0, map_.Clearance(start_) - 0.02));
        std::vector<Pose2> bay;
        for (const Pose2& g : goals_) {
            goalMargins_.push_back(std::min(m, kGoalRelaxShare * std::max(0.0, map_.Clearance(g))));
            if (map_.Free(g, goalMargins_.back())) bay.push_back(g);
        }
        if (bay.empty()) {
            return engine::Result<PlannedPath>::Error("no place for the car in the bay");
        }
        const std::vector<Pose2> start{start_};
        roots_ = settings_.fromBay ? bay : start;
        targets_ = settings_.fromBay ? start : bay;
        Flood();

        cells_.Clear();
        nodes_.reserve(static_cast<size_t>(std::min(settings_.maxExpansions, 4096)) * 8);
        for (const Pose2& root : roots_) {
            const double h = Heuristic(root);
            if (!std::isfinite(h)) continue;
            nodes_.push_back(
                {root, 0.0, -1, 0, 2, 0.0, 0.0, h, std::cos(root.heading), std::sin(root.heading)});
            open_.push({settings_.heuristicWeight * h, static_cast<int>(nodes_.size() - 1)});
        }
        if (open_.empty()) {
            return engine::Result<PlannedPath>::Error("the bay cannot be reached from the start");
        }

        // The first way found is seldom the cheapest: the search goes on a little longer and
        // keeps the cheapest way it finds.
        std::optional<PlannedPath> best;
        double bestCost = kInfinity;
        int stopAt = settings_.maxExpansions;
        while (!open_.empty() && expansions_ < stopAt) {
            const Queued top = open_.top();
            // Every pose left costs at least its key over the weight (the estimate never says
            // more than the way costs): none can lead to a cheaper way than the one kept.
            if (best && top.f >= settings_.heuristicWeight * bestCost) break;
            open_.pop();
            Node node = nodes_[static_cast<size_t>(top.node)];
            const size_t cell = CellOf(node.pose);
            if (cells_.At(cell).closed) continue;
            if (!node.whole) {
                const double h = Heuristic(node.pose);
                Node& kept = nodes_[static_cast<size_t>(top.node)];
                kept.whole = true;
                kept.h = h;
                if (h > node.h) {
                    open_.push({node.g + settings_.heuristicWeight * h, top.node});
                    continue;
                }
                node = kept;
            }
            // Nothing through this pose can be cheaper than the way kept.
            if (best && node.g + node.h >= bestCost) continue;
            cells_.At(cell).closed = true;
            ++expansions_;
            const double near = FloodAt(node.pose.position());
            const int every =
                near < kShotAlways ? 1 : (near < kShotOften ? kShotEveryNear : kShotEveryFar);
            if (near < kShotRange && (node.parent < 0 || expansions_ % every == 0)) {
                double cost = kInfinity;
                if (const ReedsSheppPath* shot = TryShots(top.node, bestCost - node.g, cost)) {
                    bestCost = node.g + cost;
                    if (!best) {
                        stopAt = std::min(settings_.maxExpansions,
                                          expansions_ + expansions_ / 2 + kLookOnFor);
                    }
                    best = Build(top.node, *shot);
                }
            }
            for (int direction : {1, -1}) {
                for (int s = 0; s < kSteers; ++s)
                    Expand(top.node, node, direction, s);
            }
        }
        if (best) {
            best->expansions = expansions_;
            return std::move(*best);
        }
        if (open_.empty()) {
            return engine::Result<PlannedPath>::Error(
                "no way found: every reachable pose was tried");
        }
        return engine::Result<PlannedPath>::Error(
            "no way found within " + std::to_string(settings_.maxExpansions) + " search steps");
    }

    [[nodiscard]] int expansions() const { return expansions_; }

  private:
    size_t CellOf(const Pose2& p) const {
        const GroundBox& r = map_.region();
        const int i =
            std::clamp(static_cast<int>((p.x - r.min.x) / settings_.cell), 0, columns_ - 1);
        const int j = std::clamp(static_cast<int>((p.y - r.min.y) / settings_.cell), 0, rows_ - 1);
        // The search's headings are kept within (-pi, pi] already; others are brought there.
        const double heading =
            p.heading > -kPi && p.heading <= kPi ? p.heading : WrapAngle(p.heading);
        const int h =
            static_cast<int>(std::floor(heading * (settings_.headings / (2.0 * kPi)) + 0.5));
        const int k = ((h % settings_.headings) + settings_.headings) % settings_.headings;
        return (static_cast<size_t>(j) * static_cast<size_t>(columns_) + static_cast<size_t>(i)) *
                   static_cast<size_t>(settings_.headings) +
               static_cast<size_t>(k);
    }

    // The direction the car really drives a move the search makes in `direction`.
    int Driven(int direction) const { return settings_.fromBay ? -direction : direction; }

    double MarginAt(const Pose2& p) const {
        double m = settings_.margin;
        auto within = [&](const Pose2& q, double reach) {
            return Sq(p.x - q.x) + Sq(p.y - q.y) < Sq(reach);
        };
        if (within(start_, kRelaxReach)) m = std::min(m, startMargin_);
        for (size_t i = 0; i < goals_.size(); ++i) {
            if (within(goals_[i], kRelaxReach + car_.front - car_.back))
                m = std::min(m, goalMargins_[i]);
        }
        return m;
    }

    bool Clear(const Pose2& p) const { return map_.Free(p, MarginAt(p)); }
    bool Clear(const Frame& p) const {
        return map_.Free(p.x, p.y, p.cos, p.sin, MarginAt({p.x, p.y, p.heading}));
    }

    // Distances a point as wide as the car's rear end needs to the targets' rear axles, around
    // the obstacles; a cell is shut only when no point of it could be so far from them.
    void Flood() {
        const double need = std::min({-car_.left, car_.right, car_.rearAxle - car_.back,
                                      car_.front - car_.rearAxle}) +
                            settings_.margin;
        const double slack = kFloodCell * 0.7072;
        const GroundBox& r = map_.region();
        floodColumns_ = std::max(1, static_cast<int>(std::ceil((r.max.x - r.min.x) / kFloodCell)));
        floodRows_ = std::max(1, static_cast<int>(std::ceil((r.max.y - r.min.y) / kFloodCell)));
        const size_t n = static_cast<size_t>(floodColumns_) * static_cast<size_t>(floodRows_);
        flood_.assign(n, kInfinity);
        std::vector<uint8_t> shut(n, 0);
        for (int j = 0; j < floodRows_; ++j) {
            for (int i = 0; i < floodColumns_; ++i) {
                const Vec2 c{r.min.x + (i + 0.5) * kFloodCell, r.min.y + (j + 0.5) * kFloodCell};
                shut[static_cast<size_t>(j * floodColumns_ + i)] =
                    map_.FieldDistance(c) + slack < need ? 1 : 0;
            }
        }
        using Item = std::pair<double, int>;
        std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
        for (const Pose2& t : targets_) {
            const int i = static_cast<int>((t.x - r.min.x) / kFloodCell);
            const int j = static_cast<int>((t.y - r.min.y) / kFloodCell);
            if (i < 0 || j < 0 || i >= floodColumns_ || j >= floodRows_) continue;
            const int at = j * floodColumns_ + i;
            flood_[static_cast<size_t>(at)] = 0.0;
            shut[static_cast<size_t>(at)] = 0;
            queue.push({0.0, at});
        }
        const int di[8] = {1, -1, 0, 0, 1, 1, -1, -1};
        const int dj[8] = {0, 0, 1, -1, 1, -1, 1, -1};
        while (!queue.empty()) {
            const auto [d, at] = queue.top();
            queue.pop();
            if (d > flood_[static_cast<size_t>(at)]) continue;
            const int i = at % floodColumns_;
            const int j = at / floodColumns_;
            for (int k = 0; k < 8; ++k) {
                const int ni = i + di[k];
                const int nj = j + dj[k];
                if (ni < 0 || nj < 0 || ni >= floodColumns_ || nj >= floodRows_) continue;
                const int next = nj * floodColumns_ + ni;
                if (shut[static_cast<size_t>(next)]) continue;
                const double nd = d + kFloodCell * (k < 4 ? 1.0 : 1.41421356);
                if (nd < flood_[static_cast<size_t>(next)]) {
                    flood_[static_cast<size_t>(next)] = nd;
                    queue.push({nd, next});
                }
            }
        }
    }

    double FloodAt(Vec2 p) const {
        const GroundBox& r = map_.region();
        const int i = static_cast<int>((p.x - r.min.x) / kFloodCell);
        const int j = static_cast<int>((p.y - r.min.y) / kFloodCell);
        if (p.x < r.min.x || p.y < r.min.y || i >= floodColumns_ || j >= floodRows_)
            return kInfinity;
        return flood_[static_cast<size_t>(j * floodColumns_ + i)];
    }

    // The estimate for a pose; the Reeds-Shepp part is kept per cell of the grid (the poses
    // of a cell differ by less than the estimate's own error).
    double Heuristic(const Pose2& p) {
        const double flood = FloodAt(p.position());
        if (!std::isfinite(flood) || flood > kShotRange) return flood;
        float& kept = cells_.At(CellOf(p)).reedsShepp;
        if (kept < 0.0f) {
            double rs = kInfinity;
            for (const Pose2& t : targets_)
                rs = std::min(rs, ReedsSheppDistance(p, t, radius_));
            kept = static_cast<float>(rs);
        }
        return std::max(flood, double{kept});
    }

    // A move of one step, or of as much of it as is clear when that is at least a shortest
    // move (so the search gets out of a tight bay in short moves).
    void Expand(int parent, const Node& from, int direction, int steer) {
        const double curvature = curvatures_[steer];
        const Frame origin{from.pose.x, from.pose.y, from.pose.heading, from.cos, from.sin};
        const LocalMove* moves =
            &moves_[static_cast<size_t>(((direction > 0 ? 0 : 1) * kSteers + steer) * checks_)];
        Frame end = origin;
        double length = 0.0;
        for (int k = 0; k < checks_; ++k) {
            const Frame next = origin.Then(moves[k]);
            if (!Clear(next)) break;
            end = next;
            length = each_ * (k + 1);
        }
        if (length < kShortestMove - 1e-9) return;
        double g = from.g + length * (Driven(direction) < 0 ? settings_.reverseCost : 1.0);
        g += settings_.steerCost * length * std::abs(curvature) * radius_;
        g += settings_.steerChangeCost * std::abs(steer - from.steer) / 4.0;
        if (from.direction != 0 && from.direction != direction) g += settings_.cuspCost;
        const Pose2 pose{end.x, end.y, end.heading};
        const size_t cell = CellOf(pose);
        if (cell == CellOf(from.pose)) return;
        CellTable::Cell& state = cells_.At(cell);
        if (state.closed || g >= state.best) return;
        const double h = FloodAt(pose.position());
        if (!std::isfinite(h)) return;
        state.best = static_cast<float>(g);
        nodes_.push_back({pose, g, parent, direction, steer, curvature, direction * length, h,
                          end.cos, end.sin, h > kShotRange});
        open_.push({g + settings_.heuristicWeight * h, static_cast<int>(nodes_.size() - 1)});
    }

    // What the shot costs after the moves that led to `from`; infinite when one of its runs
    // after a change of direction is too short to drive well.
    double ShotCost(const Node& from, const ReedsSheppPath& path) const {
        double cost = 0.0;
        double runs[5];
        int directions[5];
        int count = 0;
        for (int i = 0; i < path.count; ++i) {
            const Piece& piece = path.pieces[static_cast<size_t>(i)];
            const double l = std::abs(piece.length);
            if (l < 1e-9) continue;
            const int d = piece.length > 0 ? 1 : -1;
            if (count == 0 || d != directions[count - 1]) {
                runs[count] = 0.0;
                directions[count++] = d;
            }
            runs[count - 1] += l;
            cost += l * (Driven(d) < 0 ? settings_.reverseCost : 1.0);
            if (piece.curve != Curve::Straight) cost += settings_.steerCost * l;
        }
        const bool turnsAtOnce =
            from.direction != 0 && count > 0 && directions[0] != from.direction;
        for (int k = 0; k < count; ++k) {
            const bool afterCusp = k > 0 || turnsAtOnce;
            if (afterCusp && runs[k] < kShortestRun) return kInfinity;
            if (afterCusp) cost += settings_.cuspCost;
        }
        return cost;
    }

    double CurvatureOf(Curve c) const {
        return c == Curve::Plus ? 1.0 / radius_ : (c == Curve::Minus ? -1.0 / radius_ : 0.0);
    }

    // The shot from `from` ends on `target` (a word whose algebra went wrong would not).
    bool EndsOn(const Frame& from, const ReedsSheppPath& path, const Pose2& target) const {
        Frame at = from;
        for (int i = 0; i < path.count; ++i) {
            const Piece& piece = path.pieces[static_cast<size_t>(i)];
            at = at.Then(LocalMove::Of(CurvatureOf(piece.curve), piece.length));
        }
        return std::hypot(at.x - target.x, at.y - target.y) < kEndTolerance * radius_ &&
               std::abs(WrapAngle(at.heading - target.heading)) < kEndTolerance;
    }

    // Every pose of the shot, `kCheckStep` apart at most along each piece, is clear.
    bool ShotClear(const Frame& from, const ReedsSheppPath& path) const {
        Frame at = from;
        if (!Clear(at)) return false;
        for (int i = 0; i < path.count; ++i) {
            const Piece& piece = path.pieces[static_cast<size_t>(i)];
            if (std::abs(piece.length) < 1e-9) continue;
            const int steps =
                std::max(1, static_cast<int>(std::ceil(std::abs(piece.length) / kCheckStep)));
            const LocalMove step = LocalMove::Of(CurvatureOf(piece.curve), piece.length / steps);
            for (int k = 1; k <= steps; ++k) {
                at = at.Then(step);
                if (!Clear(at)) return false;
            }
        }
        return true;
    }

    // The cheapest clear shot from the node that costs less than `below`, with its cost; the
    // shot lives until the next call.
    const ReedsSheppPath* TryShots(int index, double below, double& cost) {
        const Node& node = nodes_[static_cast<size_t>(index)];
        const Frame from{node.pose.x, node.pose.y, node.pose.heading, node.cos, node.sin};
        std::vector<Shot>& shots = shots_;
        shots.clear();
        for (size_t t = 0; t < targets_.size(); ++t) {
            ReedsSheppWords(node.pose, targets_[t], radius_, words_);
            for (const ReedsSheppPath& p : words_) {
                const double c = ShotCost(node, p);
                if (c < below) shots.push_back({c, p, t});
            }
        }
        std::sort(shots.begin(), shots.end(),
                  [](const Shot& a, const Shot& b) { return a.cost < b.cost; });
        int tried = 0;
        for (const Shot& shot : shots) {
            if (!EndsOn(from, shot.path, targets_[shot.goal])) continue;
            if (++tried > kShotsTried) break;
            if (ShotClear(from, shot.path)) {
                cost = shot.cost;
                return &shot.path;
            }
        }
        return nullptr;
    }

    PlannedPath Build(int last, const ReedsSheppPath& shot) const {
        struct Move {
            Pose2 from;
            double curvature;
            double length;  // negative backwards
        };
        std::vector<Move> moves;
        std::vector<int> chain;
        for (int i = last; nodes_[static_cast<size_t>(i)].parent >= 0;
             i = nodes_[static_cast<size_t>(i)].parent)
            chain.push_back(i);
        std::reverse(chain.begin(), chain.end());
        for (int i : chain) {
            const Node& to = nodes_[static_cast<size_t>(i)];
            const Node& from = nodes_[static_cast<size_t>(to.parent)];
            moves.push_back({from.pose, to.curvature, to.length});
        }
        Pose2 at = nodes_[static_cast<size_t>(last)].pose;
        for (int i = 0; i < shot.count; ++i) {
            const Piece& piece = shot.pieces[static_cast<size_t>(i)];
            if (std::abs(piece.length) < 1e-9) continue;
            const double kappa = piece.curve == Curve::Plus
                                     ? 1.0 / radius_
                                     : (piece.curve == Curve::Minus ? -1.0 / radius_ : 0.0);
            moves.push_back({at, kappa, piece.length});
            at = Advance(at, kappa, piece.length);
        }
        if (settings_.fromBay) {
            // Found from the bay out: the same moves, driven the other way and in turn back.
            std::reverse(moves.begin(), moves.end());
            for (Move& m : moves) {
                m.from = Advance(m.from, m.curvature, m.length);
                m.length = -m.length;
            }
        }

        PlannedPath out;
        out.settings = settings_;
        out.expansions = expansions_;
        if (moves.empty()) {
            out.points.push_back({start_, 1, 0.0});
            return out;
        }
        const double step = settings_.sampleStep;
        for (const Move& m : moves) {
            const int direction = m.length > 0 ? 1 : -1;
            if (out.points.empty()) {
                out.points.push_back({m.from, direction, m.curvature});
            } else if (out.points.back().direction == direction) {
                out.points.back().curvature = m.curvature;
            } else {
                // A change of direction: the same pose again, driven the other way.
                out.points.push_back({out.points.back().pose, direction, m.curvature});
                ++out.cusps;
            }
            const int n = std::max(1, static_cast<int>(std::ceil(std::abs(m.length) / step)));
            for (int k = 1; k <= n; ++k) {
                out.points.push_back(
                    {Advance(m.from, m.curvature, m.length * k / n), direction, m.curvature});
            }
            out.length += std::abs(m.length);
        }
        return out;
    }

    const CollisionMap& map_;
    const CarShape& car_;
    PlannerSettings settings_;
    double radius_ = 1.0;
    Pose2 start_;
    std::vector<Pose2> goals_;
    std::vector<double> goalMargins_;
    double startMargin_ = 0.0;
    double curvatures_[kSteers] = {};
    std::vector<LocalMove> moves_;  // by direction, steering and check
    int checks_ = 1;
    double each_ = 0.0;
    std::vector<Pose2> roots_;
    std::vector<Pose2> targets_;
    int columns_ = 0;
    int rows_ = 0;
    int floodColumns_ = 0;
    int floodRows_ = 0;
    std::vector<double> flood_;
    CellTable& cells_;
    std::vector<Node> nodes_;
    std::priority_queue<Queued> open_;
    std::vector<Shot> shots_;
    std::vector<ReedsSheppPath> words_;
    int expansions_ = 0;
};

GroundBox RegionAround(const Pose2& start, const std::vector<Pose2>& goals) {
    GroundBox box{start.position(), start.position()};
    for (const Pose2& g : goals) {
        box.min = {std::min(box.min.x, g.x), std::min(box.min.y, g.y)};
        box.max = {std::max(box.max.x, g.x), std::max(box.max.y, g.y)};
    }
    box.min = box.min - Vec2{kRegionReach, kRegionReach};
    box.max = box.max + Vec2{kRegionReach, kRegionReach};
    return box;
}

}  // namespace

std::vector<Pose2> BayGoals(const Bay& bay) {
    return {bay.pose, {bay.pose.x, bay.pose.y, WrapAngle(bay.pose.heading + kPi)}};
}

std::vector<PlannerSettings> DefaultSettingsLadder() {
    std::vector<PlannerSettings> ladder;
    struct Rung {
        double margin;
        double steer;
        int expansions;
    };
    // The roomy searches give up early: a level that needs tight ones gets to them soon (the
    // roomiest finds its way into every shipped bay it finds one for at all within some 1500
    // poses).
    // A tenth of the lock at least is always kept back: a path at full lock leaves the
    // follower nothing to correct with.
    for (const Rung& r : {Rung{0.35, 0.8, 2500}, Rung{0.25, 0.85, 10000}, Rung{0.15, 0.9, 20000},
                          Rung{0.08, 0.9, 30000}}) {
        PlannerSettings s;
        s.margin = r.margin;
        s.steerFraction = r.steer;
        s.maxExpansions = r.expansions;
        ladder.push_back(s);
    }
    return ladder;
}

engine::Result<PlannedPath> PlanPath(const LevelMap& map, const CarShape& car, const Pose2& start,
                                     const std::vector<Pose2>& goals,
                                     const PlannerSettings& settings) {
    const CollisionMap collisions(map, car, RegionAround(start, goals));
    CellTable cells;
    Search search(collisions, car, start, goals, settings, cells);
    return search.Run();
}

engine::Result<PlannedPath> PlanToBay(const LevelMap& map, const CarShape& car, const Pose2& start,
                                      const std::vector<PlannerSettings>& ladder) {
    const std::vector<Pose2> goals = BayGoals(map.bay);
    const CollisionMap collisions(map, car, RegionAround(start, goals));
    // A bay with no obstacle-free place for the car fails at once, naming what is in the way.
    bool placeable = false;
    std::string blocker;
    for (const Pose2& g : goals) {
        const Pose2 rear = car.RearAxleOf(g);
        if (collisions.Free(rear, 0.0)) placeable = true;
        std::string name;
        if (collisions.Clearance(rear, &name) <= 0.0) blocker = name;
    }
    if (!placeable) {
        return engine::Result<PlannedPath>::Error(
            "the bay is blocked: " + (blocker.empty() ? std::string("it is off the ground")
                                                      : "\"" + blocker + "\" stands in it"));
    }
    int expansions = 0;
    std::string why = "no settings to plan with";
    CellTable cells;
    for (const PlannerSettings& settings : ladder) {
        Search search(collisions, car, start, goals, settings, cells);
        auto path = search.Run();
        expansions += search.expansions();
        if (path) {
            path->expansions = expansions;
            return path;
        }
        why = path.error();
    }
    return engine::Result<PlannedPath>::Error(why);
}

}  // namespace parking::autopilot
