#include "autopilot/ReedsShepp.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace parking::autopilot {

namespace {

// The words are worked out for a unit radius, with the goal seen from the start: (x, y) ahead
// and to the side, phi its heading. Lengths are in radians of the unit circle (metres on a
// straight).
constexpr double kEps = 1e-9;
constexpr double kHalfPi = kPi / 2.0;
// How close a word's end must come to the goal (unit radius) to be kept.
constexpr double kEndTolerance = 1e-5;

constexpr Curve P = Curve::Plus;
constexpr Curve S = Curve::Straight;
constexpr Curve M = Curve::Minus;

// The goal seen from the start (unit radius): ahead, to the side, its heading and that
// heading's sine and cosine (worked out once for every word).
struct Goal {
    double x, y, phi, sin, cos;
};

double Length(double x, double y) {
    return std::sqrt(x * x + y * y);
}

// Plus, straight, plus, all forwards.
bool PsPlusPlus(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x - g.sin;
    const double eta = g.y - 1.0 + g.cos;
    u = Length(xi, eta);
    t = std::atan2(eta, xi);
    if (t < -kEps) return false;
    v = WrapAngle(g.phi - t);
    return v >= -kEps;
}

// Plus, straight, minus, all forwards.
bool PsMinusPlus(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x + g.sin;
    const double eta = g.y - 1.0 - g.cos;
    const double r2 = xi * xi + eta * eta;
    if (r2 < 4.0) return false;
    const double t1 = std::atan2(eta, xi);
    u = std::sqrt(r2 - 4.0);
    t = WrapAngle(t1 + std::atan2(2.0, u));
    v = WrapAngle(t - g.phi);
    return t >= -kEps && v >= -kEps;
}

// Plus forwards, minus backwards, plus forwards (u comes out negative).
bool PlusMinusPlus(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x - g.sin;
    const double eta = g.y - 1.0 + g.cos;
    const double r = Length(xi, eta);
    if (r > 4.0) return false;
    const double theta = std::atan2(eta, xi);
    u = -2.0 * std::asin(0.25 * r);
    t = WrapAngle(theta + 0.5 * u + kPi);
    v = WrapAngle(g.phi - t + u);
    return t >= -kEps && u <= kEps;
}

void TauOmega(double u, double v, double xi, double eta, double phi, double& tau, double& omega) {
    const double delta = WrapAngle(u - v);
    const double a = std::sin(u) - std::sin(delta);
    const double b = std::cos(u) - std::cos(delta) - 1.0;
    const double t1 = std::atan2(eta * a - xi * b, xi * a + eta * b);
    const double t2 = 2.0 * (std::cos(delta) - std::cos(v) - std::cos(u)) + 3.0;
    tau = t2 < 0.0 ? WrapAngle(t1 + kPi) : WrapAngle(t1);
    omega = WrapAngle(tau - u + v - phi);
}

// Plus forwards, minus forwards (u), plus backwards (-u), minus backwards.
bool PlusMinusTwice(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x + g.sin;
    const double eta = g.y - 1.0 - g.cos;
    const double rho = 0.25 * (2.0 + Length(xi, eta));
    if (rho > 1.0) return false;
    u = std::acos(rho);
    TauOmega(u, -u, xi, eta, g.phi, t, v);
    return t >= -kEps && v <= kEps;
}

// Plus forwards, minus backwards (u), plus backwards (u), minus forwards.
bool PlusMinusTwiceBack(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x + g.sin;
    const double eta = g.y - 1.0 - g.cos;
    const double rho = (20.0 - xi * xi - eta * eta) / 16.0;
    if (rho < 0.0 || rho > 1.0) return false;
    u = -std::acos(rho);
    if (u < -kHalfPi) return false;
    TauOmega(u, u, xi, eta, g.phi, t, v);
    return t >= -kEps && v >= -kEps;
}

// Plus forwards, minus a quarter turn backwards, straight and plus backwards.
bool PlusQuarterStraightPlus(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x - g.sin;
    const double eta = g.y - 1.0 + g.cos;
    const double rho = Length(xi, eta);
    if (rho < 2.0) return false;
    const double theta = std::atan2(eta, xi);
    const double r = std::sqrt(rho * rho - 4.0);
    u = 2.0 - r;
    t = WrapAngle(theta + std::atan2(r, -2.0));
    v = WrapAngle(g.phi - kHalfPi - t);
    return t >= -kEps && u <= kEps && v <= kEps;
}

// Plus forwards, minus a quarter turn backwards, straight and minus backwards.
bool PlusQuarterStraightMinus(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x + g.sin;
    const double eta = g.y - 1.0 - g.cos;
    const double rho = Length(-eta, xi);
    if (rho < 2.0) return false;
    t = std::atan2(xi, -eta);
    u = 2.0 - rho;
    v = WrapAngle(t + kHalfPi - g.phi);
    return t >= -kEps && u <= kEps && v <= kEps;
}

// Plus forwards, minus a quarter turn backwards, straight backwards, plus a quarter turn
// backwards, minus forwards.
bool PlusQuarterStraightQuarterMinus(const Goal& g, double& t, double& u, double& v) {
    const double xi = g.x + g.sin;
    const double eta = g.y - 1.0 - g.cos;
    const double rho = Length(xi, eta);
    if (rho < 2.0) return false;
    u = 4.0 - std::sqrt(rho * rho - 4.0);
    if (u > kEps) return false;
    t = WrapAngle(std::atan2((4.0 - u) * xi - 2.0 * eta, -2.0 * xi + (u - 4.0) * eta));
    v = WrapAngle(t - g.phi);
    return t >= -kEps && v >= -kEps;
}

using Word = bool (*)(const Goal&, double&, double&, double&);

Curve Mirror(Curve c) {
    return c == P ? M : (c == M ? P : S);
}

// Hands each word found, in unit-radius lengths, to `take`.
template <class Take>
struct Collector {
    Take& take;

    void Add(std::initializer_list<Curve> curves, std::initializer_list<double> lengths) {
        ReedsSheppPath p;
        auto c = curves.begin();
        for (double l : lengths) {
            p.pieces[static_cast<size_t>(p.count++)] = {*c++, l};
        }
        take(p);
    }

    // A word and its three mirror images: driven backwards in time (x and the heading
    // mirrored, every length negated), reflected across the start's axis (y and the heading
    // mirrored, every bend swapped), and both. `order` lists the lengths' places: the word's
    // t, u, v go to the pieces in that order, with fixed quarter turns where the word has them.
    template <class Build>
    void AllFour(Word word, const Goal& g, Build build) {
        double t, u, v;
        if (word(g, t, u, v)) build(t, u, v, 1.0, false);
        if (word({-g.x, g.y, -g.phi, -g.sin, g.cos}, t, u, v)) build(t, u, v, -1.0, false);
        if (word({g.x, -g.y, -g.phi, -g.sin, g.cos}, t, u, v)) build(t, u, v, 1.0, true);
        if (word({-g.x, -g.y, g.phi, g.sin, g.cos}, t, u, v)) build(t, u, v, -1.0, true);
    }
};

template <class Take>
void AllWords(double x, double y, double phi, Take& take) {
    Collector<Take> c{take};
    auto bend = [](Curve curve, bool reflect) { return reflect ? Mirror(curve) : curve; };
    const double sinPhi = std::sin(phi);
    const double cosPhi = std::cos(phi);
    const Goal g{x, y, phi, sinPhi, cosPhi};
    // The same goal seen backwards: the path from the goal to the start, reversed.
    const Goal back{x * cosPhi + y * sinPhi, x * sinPhi - y * cosPhi, phi, sinPhi, cosPhi};

    // Curve, straight, curve.
    for (auto [word, last] : {std::pair{&PsPlusPlus, P}, std::pair{&PsMinusPlus, M}}) {
        c.AllFour(word, g, [&](double t, double u, double v, double s, bool r) {
            c.Add({bend(P, r), S, bend(last, r)}, {s * t, s * u, s * v});
        });
    }
    // Three curves, and the same backwards.
    c.AllFour(&PlusMinusPlus, g, [&](double t, double u, double v, double s, bool r) {
        c.Add({bend(P, r), bend(M, r), bend(P, r)}, {s * t, s * u, s * v});
    });
    c.AllFour(&PlusMinusPlus, back, [&](double t, double u, double v, double s, bool r) {
        c.Add({bend(P, r), bend(M, r), bend(P, r)}, {s * v, s * u, s * t});
    });
    // Four curves.
    c.AllFour(&PlusMinusTwice, g, [&](double t, double u, double v, double s, bool r) {
        c.Add({bend(P, r), bend(M, r), bend(P, r), bend(M, r)}, {s * t, s * u, -s * u, s * v});
    });
    c.AllFour(&PlusMinusTwiceBack, g, [&](double t, double u, double v, double s, bool r) {
        c.Add({bend(P, r), bend(M, r), bend(P, r), bend(M, r)}, {s * t, s * u, s * u, s * v});
    });
    // Two curves (the second a quarter turn), a straight and a curve; and backwards.
    for (auto [word, last] :
         {std::pair{&PlusQuarterStraightPlus, P}, std::pair{&PlusQuarterStraightMinus, M}}) {
        c.AllFour(word, g, [&](double t, double u, double v, double s, bool r) {
            c.Add({bend(P, r), bend(M, r), S, bend(last, r)}, {s * t, -s * kHalfPi, s * u, s * v});
        });
        c.AllFour(word, back, [&](double t, double u, double v, double s, bool r) {
            c.Add({bend(last, r), S, bend(M, r), bend(P, r)}, {s * v, s * u, -s * kHalfPi, s * t});
        });
    }
    // Two curves, a straight, two curves (both inner ones quarter turns).
    c.AllFour(&PlusQuarterStraightQuarterMinus, g,
              [&](double t, double u, double v, double s, bool r) {
                  c.Add({bend(P, r), bend(M, r), S, bend(P, r), bend(M, r)},
                        {s * t, -s * kHalfPi, s * u, -s * kHalfPi, s * v});
              });
}

double CurvatureOf(Curve c, double radius) {
    return c == P ? 1.0 / radius : (c == M ? -1.0 / radius : 0.0);
}

bool EndsOn(const ReedsSheppPath& unit, double x, double y, double phi) {
    Pose2 at;
    for (int i = 0; i < unit.count; ++i) {
        const Piece& piece = unit.pieces[static_cast<size_t>(i)];
        at = Advance(at, CurvatureOf(piece.curve, 1.0), piece.length);
    }
    return std::hypot(at.x - x, at.y - y) < kEndTolerance &&
           std::abs(WrapAngle(at.heading - phi)) < kEndTolerance;
}

// The goal seen from the start, in units of the radius.
void Relative(const Pose2& from, const Pose2& to, double radius, double& x, double& y,
              double& phi) {
    const Vec2 d = (to.position() - from.position()) * (1.0 / radius);
    const double c = std::cos(from.heading);
    const double s = std::sin(from.heading);
    x = c * d.x + s * d.y;
    y = -s * d.x + c * d.y;
    phi = WrapAngle(to.heading - from.heading);
}

}  // namespace

const char* CurveName(Curve curve) noexcept {
    switch (curve) {
        case Curve::Plus:
            return "+";
        case Curve::Straight:
            return "S";
        case Curve::Minus:
            return "-";
    }
    return "S";
}

double ReedsSheppPath::length() const {
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += std::abs(pieces[static_cast<size_t>(i)].length);
    return sum;
}

int ReedsSheppPath::cusps() const {
    int n = 0;
    double last = 0.0;
    for (int i = 0; i < count; ++i) {
        const double l = pieces[static_cast<size_t>(i)].length;
        if (std::abs(l) < 1e-9) continue;
        if (last != 0.0 && (l > 0.0) != (last > 0.0)) ++n;
        last = l;
    }
    return n;
}

Pose2 Advance(const Pose2& from, double curvature, double length) {
    if (std::abs(curvature) < 1e-12) {
        return {from.x + length * std::cos(from.heading), from.y + length * std::sin(from.heading),
                from.heading};
    }
    const double heading = from.heading + curvature * length;
    return {from.x + (std::sin(heading) - std::sin(from.heading)) / curvature,
            from.y - (std::cos(heading) - std::cos(from.heading)) / curvature, WrapAngle(heading)};
}

std::vector<ReedsSheppPath> ReedsSheppPaths(const Pose2& from, const Pose2& to, double radius) {
    double x, y, phi;
    Relative(from, to, radius, x, y, phi);
    std::vector<ReedsSheppPath> out;
    auto take = [&](ReedsSheppPath p) {
        if (!EndsOn(p, x, y, phi)) return;
        for (int i = 0; i < p.count; ++i)
            p.pieces[static_cast<size_t>(i)].length *= radius;
        out.push_back(p);
    };
    AllWords(x, y, phi, take);
    return out;
}

void ReedsSheppWords(const Pose2& from, const Pose2& to, double radius,
                     std::vector<ReedsSheppPath>& out) {
    double x, y, phi;
    Relative(from, to, radius, x, y, phi);
    out.clear();
    auto take = [&](ReedsSheppPath p) {
        for (int i = 0; i < p.count; ++i)
            p.pieces[static_cast<size_t>(i)].length *= radius;
        out.push_back(p);
    };
    AllWords(x, y, phi, take);
}

double ReedsSheppDistance(const Pose2& from, const Pose2& to, double radius) {
    double x, y, phi;
    Relative(from, to, radius, x, y, phi);
    // Only a length is wanted here, and often (the planner's estimate): the words are not driven
    // through to check them, as the paths handed out are.
    double best = std::numeric_limits<double>::infinity();
    auto take = [&](const ReedsSheppPath& p) { best = std::min(best, p.length()); };
    AllWords(x, y, phi, take);
    return best * radius;
}

std::vector<PathPoint> SamplePath(const Pose2& from, const ReedsSheppPath& path, double radius,
                                  double step) {
    std::vector<PathPoint> points;
    Pose2 at = from;
    for (int i = 0; i < path.count; ++i) {
        const Piece& piece = path.pieces[static_cast<size_t>(i)];
        if (std::abs(piece.length) < 1e-9) continue;
        const double curvature = CurvatureOf(piece.curve, radius);
        const int direction = piece.length > 0.0 ? 1 : -1;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::abs(piece.length) / step)));
        // Each piece starts with its own point: at a cusp the pose repeats with the new
        // direction, and between two pieces of one direction the curvature changes there.
        const bool continues = !points.empty() && points.back().direction == direction;
        if (continues) points.back().curvature = curvature;
        if (!continues) points.push_back({at, direction, curvature});
        for (int k = 1; k <= steps; ++k) {
            points.push_back(
                {Advance(at, curvature, piece.length * k / steps), direction, curvature});
        }
        at = points.back().pose;
    }
    if (points.empty()) points.push_back({from, 1, 0.0});
    return points;
}

}  // namespace parking::autopilot
