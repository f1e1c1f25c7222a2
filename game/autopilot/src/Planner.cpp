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
// Distances the field holds beyond the car's own reach, metres.
constexpr double kFieldSlack = 0.6;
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
// The shortest move the search makes when a whole step is not clear, metres.
constexpr double kShortestMove = 0.5;
// A run in one direction shorter than this is hard to drive precisely, metres.
constexpr double kShortestRun = 0.3;
// Within this many metres of the start or the goal the margin shrinks to what the car has
// there (the start may be tight, and so may the bay between its neighbours).
constexpr double kRelaxReach = 1.5;
constexpr double kGoalRelaxShare = 0.8;

double Sq(double v) {
    return v * v;
}

}  // namespace

// CollisionMap.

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

    for (const Obstacle& o : map.obstacles) {
        shapes_.push_back({o.name, o.footprint, o.footprint.centre(), o.footprint.radius(), false});
    }
    if (map.ground) {
        const GroundBox& g = *map.ground;
        const double w = kEdgeWidth;
        auto strip = [&](double x0, double y0, double x1, double y1) {
            Polygon p{{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}};
            shapes_.push_back({kEdgeName, p, p.centre(), p.radius(), true});
        };
        strip(g.min.x - w, g.min.y - w, g.max.x + w, g.min.y);
        strip(g.min.x - w, g.max.y, g.max.x + w, g.max.y + w);
        strip(g.min.x - w, g.min.y, g.min.x, g.max.y);
        strip(g.max.x, g.min.y, g.max.x + w, g.max.y);
    }

    // The field: exact distances from each cell's centre, laid down shape by shape only within
    // the reach where a footprint test could ask for them.
    const double cap = std::hypot(halfLength_, halfWidth_) + kFieldSlack + 1.0;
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
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const Vec2 c{region_.min.x + (i + 0.5) * cell_, region_.min.y + (j + 0.5) * cell_};
                float& f = field_[static_cast<size_t>(j) * static_cast<size_t>(columns_) +
                                  static_cast<size_t>(i)];
                f = std::min(f, static_cast<float>(Distance(c, s.polygon)));
            }
        }
    }
}

double CollisionMap::FieldDistance(Vec2 p) const {
    const int i = static_cast<int>(std::floor((p.x - region_.min.x) / cell_));
    const int j = static_cast<int>(std::floor((p.y - region_.min.y) / cell_));
    if (i < 0 || j < 0 || i >= columns_ || j >= rows_) return 0.0;
    const double d =
        field_[static_cast<size_t>(j) * static_cast<size_t>(columns_) + static_cast<size_t>(i)];
    // The point lies within half a cell's diagonal of the cell's centre.
    return std::max(0.0, d - cell_ * 0.7072);
}

bool CollisionMap::Free(const Pose2& rear, double margin) const {
    const Polygon footprint = car_.FootprintAt(rear, margin);
    // The middle of the rectangle's diagonal.
    const Vec2 c = (footprint.corners[0] + footprint.corners[2]) * 0.5;
    const double reach = std::sqrt(Sq(halfLength_ + margin) + Sq(halfWidth_ + margin));
    for (Vec2 p : footprint.corners) {
        if (p.x < region_.min.x || p.y < region_.min.y || p.x > region_.max.x ||
            p.y > region_.max.y)
            return false;
    }
    if (FieldDistance(c) > reach) return true;
    for (const Shape& s : shapes_) {
        if (Sq(c.x - s.centre.x) + Sq(c.y - s.centre.y) > Sq(reach + s.radius)) continue;
        if (Overlap(footprint, s.polygon)) return false;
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

// One search. It grows a tree of moves from its roots and shoots at its targets: from the start
// to the bay's poses, or (`fromBay`) from the bay's poses out to the start, which is the same
// way driven the other way round and far quicker to find when the bay is the tight end.
class Search {
  public:
    Search(const CollisionMap& collisions, const CarShape& car, const Pose2& start,
           const std::vector<Pose2>& goals, const PlannerSettings& settings)
        : map_(collisions), car_(car), settings_(settings) {
        radius_ = car.wheelbase / std::tan(car.maxSteer * settings.steerFraction);
        start_ = car.RearAxleOf(start);
        for (const Pose2& g : goals)
            goals_.push_back(car.RearAxleOf(g));
        const GroundBox& r = map_.region();
        columns_ = std::max(1, static_cast<int>(std::ceil((r.max.x - r.min.x) / settings.cell)));
        rows_ = std::max(1, static_cast<int>(std::ceil((r.max.y - r.min.y) / settings.cell)));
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

        const size_t cells = static_cast<size_t>(columns_) * static_cast<size_t>(rows_) *
                             static_cast<size_t>(settings_.headings);
        closed_.assign(cells, 0);
        best_.assign(cells, std::numeric_limits<float>::infinity());
        reedsShepp_.assign(cells, -1.0f);
        for (const Pose2& root : roots_) {
            const double h = Heuristic(root);
            if (!std::isfinite(h)) continue;
            nodes_.push_back({root, 0.0, -1, 0, 2, 0.0, 0.0, h});
            open_.push({settings_.heuristicWeight * h, static_cast<int>(nodes_.size() - 1)});
        }
        if (open_.empty()) {
            return engine::Result<PlannedPath>::Error("the bay cannot be reached from the start");
        }

        const double kappa = 1.0 / radius_;
        const double steers[5] = {-kappa, -kappa / 2, 0.0, kappa / 2, kappa};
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
            const Node node = nodes_[static_cast<size_t>(top.node)];
            const size_t cell = CellOf(node.pose);
            if (closed_[cell]) continue;
            // Nothing through this pose can be cheaper than the way kept.
            if (best && node.g + node.h >= bestCost) continue;
            closed_[cell] = 1;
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
                for (int s = 0; s < 5; ++s)
                    Expand(top.node, node, direction, s, steers[s]);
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
        const int h = static_cast<int>(
            std::floor(WrapAngle(p.heading) / (2.0 * kPi) * settings_.headings + 0.5));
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
        float& kept = reedsShepp_[CellOf(p)];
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
    void Expand(int parent, const Node& from, int direction, int steer, double curvature) {
        const int checks = std::max(1, static_cast<int>(std::ceil(settings_.step / kCheckStep)));
        const double each = settings_.step / checks;
        Pose2 end = from.pose;
        double length = 0.0;
        for (int k = 1; k <= checks; ++k) {
            const Pose2 next = Advance(from.pose, curvature, direction * each * k);
            if (!Clear(next)) break;
            end = next;
            length = each * k;
        }
        if (length < kShortestMove - 1e-9) return;
        double g = from.g + length * (Driven(direction) < 0 ? settings_.reverseCost : 1.0);
        g += settings_.steerCost * length * std::abs(curvature) * radius_;
        g += settings_.steerChangeCost * std::abs(steer - from.steer) / 4.0;
        if (from.direction != 0 && from.direction != direction) g += settings_.cuspCost;
        const size_t cell = CellOf(end);
        if (cell == CellOf(from.pose) || closed_[cell] || g >= best_[cell]) return;
        const double h = Heuristic(end);
        if (!std::isfinite(h)) return;
        best_[cell] = static_cast<float>(g);
        nodes_.push_back({end, g, parent, direction, steer, curvature, direction * length, h});
        open_.push({g + settings_.heuristicWeight * h, static_cast<int>(nodes_.size() - 1)});
    }

    // What the shot costs after the moves that led to `from`; infinite when one of its runs
    // after a change of direction is too short to drive well.
    double ShotCost(const Node& from, const ReedsSheppPath& path) const {
        double cost = 0.0;
        std::vector<double> runs;
        std::vector<int> directions;
        for (int i = 0; i < path.count; ++i) {
            const Piece& piece = path.pieces[static_cast<size_t>(i)];
            const double l = std::abs(piece.length);
            if (l < 1e-9) continue;
            const int d = piece.length > 0 ? 1 : -1;
            if (runs.empty() || d != directions.back()) {
                runs.push_back(0.0);
                directions.push_back(d);
            }
            runs.back() += l;
            cost += l * (Driven(d) < 0 ? settings_.reverseCost : 1.0);
            if (piece.curve != Curve::Straight) cost += settings_.steerCost * l;
        }
        const bool turnsAtOnce =
            from.direction != 0 && !directions.empty() && directions.front() != from.direction;
        for (size_t k = 0; k < runs.size(); ++k) {
            const bool afterCusp = k > 0 || turnsAtOnce;
            if (afterCusp && runs[k] < kShortestRun) return kInfinity;
            if (afterCusp) cost += settings_.cuspCost;
        }
        return cost;
    }

    // The cheapest clear shot from the node that costs less than `below`, with its cost; the
    // shot lives until the next call.
    const ReedsSheppPath* TryShots(int index, double below, double& cost) {
        const Node& node = nodes_[static_cast<size_t>(index)];
        std::vector<Shot>& shots = shots_;
        shots.clear();
        for (size_t t = 0; t < targets_.size(); ++t) {
            for (const ReedsSheppPath& p : ReedsSheppPaths(node.pose, targets_[t], radius_)) {
                const double c = ShotCost(node, p);
                if (c < below) shots.push_back({c, p, t});
            }
        }
        std::sort(shots.begin(), shots.end(),
                  [](const Shot& a, const Shot& b) { return a.cost < b.cost; });
        int tried = 0;
        for (const Shot& shot : shots) {
            if (++tried > kShotsTried) break;
            const auto points = SamplePath(node.pose, shot.path, radius_, kCheckStep);
            bool clear = true;
            for (const PathPoint& p : points) {
                if (!Clear(p.pose)) {
                    clear = false;
                    break;
                }
            }
            if (clear) {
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
    std::vector<Pose2> roots_;
    std::vector<Pose2> targets_;
    int columns_ = 0;
    int rows_ = 0;
    int floodColumns_ = 0;
    int floodRows_ = 0;
    std::vector<double> flood_;
    std::vector<uint8_t> closed_;
    std::vector<float> best_;
    std::vector<float> reedsShepp_;  // the Reeds-Shepp estimate by cell; negative: not yet
    std::vector<Node> nodes_;
    std::priority_queue<Queued> open_;
    std::vector<Shot> shots_;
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
    // The roomy searches give up early: a level that needs tight ones gets to them soon.
    // A tenth of the lock at least is always kept back: a path at full lock leaves the
    // follower nothing to correct with.
    for (const Rung& r : {Rung{0.35, 0.8, 5000}, Rung{0.25, 0.85, 10000}, Rung{0.15, 0.9, 20000},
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
    Search search(collisions, car, start, goals, settings);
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
    for (const PlannerSettings& settings : ladder) {
        Search search(collisions, car, start, goals, settings);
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
