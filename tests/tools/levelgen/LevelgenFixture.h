// LevelgenFixture: the shipped car and the shipped levels for the level generator's tests.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "levelgen/CarShape.h"
#include "levelgen/Generator.h"
#include "levelgen/LevelPlan.h"
#include "support/EngineFixture.h"

namespace levelgen_testing {

/// The default car as the generator reads it for the shipped levels.
inline const levelgen::CarShape& ShippedCar() {
    static const levelgen::CarShape car = [] {
        auto c = levelgen::LoadCarShape(testing_support::AssetsDir(), "cars/levelsv1/default");
        EXPECT_TRUE(c.ok()) << c.error();
        return c.ok() ? *c : levelgen::CarShape{};
    }();
    return car;
}

/// The plan of level `n` of the shipped ramp.
inline levelgen::LevelPlan ShippedPlan(int n) {
    const auto plans = levelgen::PlanLevels(levelgen::kShippedSeed, ShippedCar());
    return plans.at(static_cast<size_t>(n - levelgen::kFirstGeneratedLevel));
}

/// Level `n` of the shipped ramp, generated afresh.
inline levelgen::Level ShippedLevel(int n) {
    auto level = levelgen::GenerateLevel(ShippedPlan(n), ShippedCar(), levelgen::kShippedSeed);
    EXPECT_TRUE(level.ok()) << level.error();
    return level.ok() ? *level : levelgen::Level{};
}

/// The first shipped level of each family (and the last level), to cover every layout.
inline std::vector<int> OneLevelOfEachFamily() {
    std::vector<int> levels;
    std::vector<levelgen::Family> seen;
    for (const auto& p : levelgen::PlanLevels(levelgen::kShippedSeed, ShippedCar())) {
        if (std::find(seen.begin(), seen.end(), p.family) != seen.end()) continue;
        seen.push_back(p.family);
        levels.push_back(p.number);
    }
    levels.push_back(levelgen::kLastLevel);
    return levels;
}

inline std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace levelgen_testing
