// The difficulty curve: a ramp from wide, open levels to tight ones entered tail first, with
// the layout family changing from each level to the next.
#include "levelgen/LevelPlan.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace {

using levelgen::Entry;
using levelgen::Family;
using levelgen::LevelPlan;

// The default car: the expected figures are worked out from it, so they follow if its defaults
// change.
const levelgen::CarShape kCar;

TEST(LevelPlan, EveryGeneratedLevelHasAPlanAndNoTwoNeighboursShareAFamily) {
    const auto plans = levelgen::PlanLevels(levelgen::kShippedSeed, kCar);
    // An assertion rather than an expectation, because back() below needs a list that is not
    // empty.
    ASSERT_EQ(plans.size(),
              static_cast<size_t>(levelgen::kLastLevel - levelgen::kFirstGeneratedLevel + 1));
    std::map<Family, int> count;
    for (size_t i = 0; i < plans.size(); ++i) {
        // Numbers must run on without gaps, so a plan's index gives its level number.
        EXPECT_EQ(plans[i].number, levelgen::kFirstGeneratedLevel + static_cast<int>(i));
        ++count[plans[i].family];
        // The first plan has no neighbour before it to compare with.
        if (i > 0) {
            EXPECT_NE(plans[i].family, plans[i - 1].family) << plans[i].number;
        }
    }
    // All seven families, each about as often as the others.
    ASSERT_EQ(count.size(), 7u);
    // The bounds leave room for an uneven deal, while a family that is starved or favoured still
    // fails.
    for (const auto& [family, n] : count) {
        EXPECT_GE(n, 25) << levelgen::FamilyName(family);
        EXPECT_LE(n, 36) << levelgen::FamilyName(family);
    }
    // The last level is the hardest combination.
    EXPECT_EQ(plans.back().family, Family::CorridorS);
    EXPECT_EQ(plans.back().entry, Entry::Reverse);
}

// Checks both ends of the ramp against the car's size, then the trend between them by averages,
// since single levels may stray from it.
TEST(LevelPlan, TheFiguresTightenAlongTheRampAndReversingGrows) {
    const auto plans = levelgen::PlanLevels(levelgen::kShippedSeed, kCar);
    const LevelPlan& first = plans.front();
    const LevelPlan& last = plans.back();
    EXPECT_NEAR(first.bayWidth, kCar.width() + 1.75, 0.05);
    // The spare width shrinks from 1.75 at the first level to 0.6 here.
    EXPECT_NEAR(last.bayWidth, kCar.width() + 0.6, 0.05);
    EXPECT_NEAR(last.bayLength, kCar.length() + 0.6, 0.05);
    EXPECT_NEAR(last.turnRadius, kCar.minTurnRadius() + 0.6, 0.1);
    // Averaged over a fifth of the ramp, every figure of the next fifth is tighter.
    const size_t fifth = plans.size() / 5;
    // Averages one figure over one fifth, with parts counted from 0: with 40 plans to a part, part
    // 1 covers indices 40 to 79.
    auto mean = [&](size_t part, auto field) {
        double sum = 0;
        for (size_t i = part * fifth; i < (part + 1) * fifth; ++i)
            sum += field(plans[i]);
        return sum / static_cast<double>(fifth);
    };
    // The lambdas capture nothing, so they convert to plain function pointers and fit in one
    // table. For the entry, the mean is the share of reversing levels: 10 of 40 gives 0.25.
    const struct {
        const char* what;
        double (*field)(const LevelPlan&);
        bool grows;
    } figures[] = {
        {"bay width", [](const LevelPlan& p) { return p.bayWidth; }, false},
        {"bay length", [](const LevelPlan& p) { return p.bayLength; }, false},
        {"bay clearance", [](const LevelPlan& p) { return p.bayClearance; }, false},
        {"turn radius", [](const LevelPlan& p) { return p.turnRadius; }, false},
        {"margin", [](const LevelPlan& p) { return p.margin; }, false},
        {"loose obstacles", [](const LevelPlan& p) { return double(p.looseObstacles); }, true},
        {"tail first", [](const LevelPlan& p) { return p.entry == Entry::Reverse ? 1.0 : 0.0; },
         true},
    };
    for (const auto& f : figures) {
        SCOPED_TRACE(f.what);
        // Five parts make four neighbouring pairs, and part + 1 stays within the last fifth.
        for (size_t part = 0; part + 1 < 5; ++part) {
            if (f.grows) {
                // The growing figures may stay level from one fifth to the next, while the falling
                // ones must drop strictly.
                EXPECT_LE(mean(part, f.field), mean(part + 1, f.field)) << part;
            } else {
                EXPECT_GT(mean(part, f.field), mean(part + 1, f.field)) << part;
            }
        }
    }
}

TEST(LevelPlan, AnotherSeedDealsTheFamiliesOtherwise) {
    const auto shipped = levelgen::PlanLevels(levelgen::kShippedSeed, kCar);
    const auto again = levelgen::PlanLevels(levelgen::kShippedSeed, kCar);
    const auto other = levelgen::PlanLevels(levelgen::kShippedSeed + 1, kCar);
    int same = 0;
    int differ = 0;
    // All three lists are indexed by the length of the first, which relies on the seed not
    // changing the number of plans.
    for (size_t i = 0; i < shipped.size(); ++i) {
        // Each comparison adds 0 or 1. The same seed must repeat both family and heading; the
        // other seed is judged by family alone.
        same +=
            shipped[i].family == again[i].family && shipped[i].worldYawDeg == again[i].worldYawDeg;
        differ += shipped[i].family != other[i].family;
    }
    EXPECT_EQ(same, static_cast<int>(shipped.size()));
    // Some levels may match by chance, so more than half have to differ rather than all.
    EXPECT_GT(differ, static_cast<int>(shipped.size()) / 2);
}

}  // namespace
