#include "levelgen/LevelPlan.h"

#include <algorithm>
#include <cmath>

#include "levelgen/Random.h"

namespace levelgen {

namespace {

double Lerp(double a, double b, double t) {
    return a + (b - a) * t;
}

struct Introduction {
    Family family;
    int fromLevel;
};

// Simple layouts first; each new family arrives once the ones before it have been seen a few
// times.
constexpr Introduction kIntroductions[] = {
    {Family::OpenLot, 5}, {Family::Row, 5},       {Family::Garage, 8},     {Family::CorridorL, 12},
    {Family::Angled, 18}, {Family::Parallel, 25}, {Family::CorridorS, 35},
};

// The last level is the hardest combination: a corridor with two turns, then reversing into a
// row between parked cars.
constexpr Family kFinale = Family::CorridorS;

bool BothWays(Family f) {
    return f != Family::Angled && f != Family::Parallel;
}

}  // namespace

std::vector<LevelPlan> PlanLevels(std::uint64_t seed, const CarShape& car) {
    std::vector<LevelPlan> plans;
    Random order = Random::For(seed, 1'000'000);
    std::vector<Family> bag;
    std::vector<Family> known;
    Family previous = Family::CorridorS;  // level 4 (hand-made) reverses straight back
    const double reverseOffset = order.Unit();
    for (int n = kFirstGeneratedLevel; n <= kLastLevel; ++n) {
        for (const Introduction& i : kIntroductions) {
            if (i.fromLevel == n) {
                known.push_back(i.family);
                bag.push_back(i.family);
            }
        }
        Family family = kFinale;
        if (n < kLastLevel) {
            // Draw from the bag, never the family of the level before, nor the finale's just
            // before it; a bag holding only those is topped up with every known family.
            std::vector<size_t> allowed;
            while (allowed.empty()) {
                for (size_t i = 0; i < bag.size(); ++i) {
                    const bool repeat =
                        bag[i] == previous || (n == kLastLevel - 1 && bag[i] == kFinale);
                    if (!repeat) allowed.push_back(i);
                }
                if (allowed.empty()) bag.insert(bag.end(), known.begin(), known.end());
            }
            const size_t pick =
                allowed[static_cast<size_t>(order.Below(static_cast<int>(allowed.size())))];
            family = bag[pick];
            bag.erase(bag.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        previous = family;

        Random r = Random::For(seed, static_cast<std::uint64_t>(n));
        LevelPlan p;
        p.number = n;
        p.family = family;
        p.ramp = static_cast<double>(n - kFirstGeneratedLevel) /
                 static_cast<double>(kLastLevel - kFirstGeneratedLevel);
        // A little give around the curve, so neighbouring levels differ, never past its ends.
        const double t = std::clamp(p.ramp + r.Uniform(-0.03, 0.03), 0.0, 1.0);
        p.bayWidth = car.width() + Lerp(1.75, 0.6, t);
        p.bayLength = car.length() + Lerp(2.1, 0.6, t);
        p.bayClearance = Lerp(0.9, 0.3, t);
        p.turnRadius = car.minTurnRadius() + Lerp(3.0, 0.6, t);
        p.margin = Lerp(2.0, 0.4, t);
        p.approachExtra = Lerp(3.0, 0.5, t);
        p.looseObstacles = static_cast<int>(std::lround(Lerp(1.0, 8.0, t)));
        p.neighbourFill = std::min(1.0, Lerp(0.35, 1.0, 2.0 * t));
        p.rowAngleDeg = t < 0.5 ? 60.0 : (r.Chance(0.5) ? 45.0 : 60.0);
        p.parallelSlack = Lerp(3.4, 1.4, t);
        const double step = p.ramp < 0.15 ? 90.0 : p.ramp < 0.5 ? 15.0 : 5.0;
        p.worldYawDeg = step * r.Below(static_cast<int>(360.0 / step));

        // Tail first: more often along the ramp, spread evenly (a golden-ratio sequence rather
        // than coin flips, so reversing levels never bunch up).
        const double share = p.ramp < 0.05 ? 0.0 : Lerp(0.3, 0.7, p.ramp);
        const double spread = std::fmod(reverseOffset + n * 0.6180339887498949, 1.0);
        if (family == Family::Parallel || (n == kLastLevel))
            p.entry = Entry::Reverse;
        else if (BothWays(family) && spread < share)
            p.entry = Entry::Reverse;
        else
            p.entry = Entry::Forward;
        plans.push_back(p);
    }
    return plans;
}

}  // namespace levelgen
