// AutopilotRun: levels played by the automated driver in this process, the way
// `parking --headless --autopilot` and `parking level-proof` play them. Each level gets an
// engine of its own (a fresh world, so a run is the same every time) on a manual clock that
// moves one frame at a time as fast as the machine goes; the level scene is built as the game
// builds it, the driver holds the driving actions, and the level controller's own end decides
// won or lost.
//
//   result line   "level 12 V1 won 14.2 s coins 30", or "level 12 V1 lost 31.0 s coins 0 " and
//                 the reason ("crashed into Wall_3", "no path: ...", "out of time")
//   proof table   one row per level: result, seconds of game time, the least clearance to any
//                 obstacle along the drive (metres), planning time (ms), the path's length and
//                 changes of direction, the margin it was planned with, the reason of a loss;
//                 then the totals
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/Result.h"

namespace parking {

struct LevelRunOptions {
    std::filesystem::path assetsDir;
    std::string device = "android-phone";
    /// Where saved data lives; none keeps nothing on disk (the store lives in memory).
    std::optional<std::filesystem::path> dataDir;
    /// A level scene ("V1", "V2").
    std::string scene = "V1";
    /// The level to play; none: the saved one (as the game would play it).
    std::optional<int> level;
    /// The car the garage would hand over, a template of the scene's folder of cars; none:
    /// the level scene's own choice ("default").
    std::optional<std::string> car;
    /// Seconds of game time after which the level counts as lost.
    double timeLimit = 180.0;
};

struct LevelRunResult {
    std::string scene;
    int level = 0;
    bool won = false;
    /// The car's template marks the level as not for it (CarLevels).
    bool notForCar = false;
    /// The level's first frame showed the car and the bay's four corners.
    bool firstFrameShowsBay = false;
    /// Why it was lost; empty when won.
    std::string reason;
    /// Seconds of game time from the level's start to its end (or to the time limit).
    double seconds = 0.0;
    /// The coins the win paid (0 when lost).
    int coins = 0;
    /// Least distance from the car's footprint to any obstacle along the drive, metres
    /// (infinite with none), and that obstacle.
    double leastClearance = 0.0;
    std::string nearestObstacle;
    /// Wall-clock milliseconds spent planning, and the plans made.
    double planningMilliseconds = 0.0;
    int plans = 0;
    /// The last plan's length (metres), changes of direction and margin (metres).
    double pathLength = 0.0;
    int cusps = 0;
    double margin = 0.0;
};

/// Plays one level with the driver. An error only when the run cannot start (an unknown
/// device, scene or car); a level that cannot be won is a result with its reason.
[[nodiscard]] engine::Result<LevelRunResult> RunLevel(const LevelRunOptions& options);

/// "level 12 V1 won 14.2 s coins 30", or with "lost" and the reason at the end.
[[nodiscard]] std::string ResultLine(const LevelRunResult& result);

/// The proof table's heading, a row and the totals (each ending in a line feed).
[[nodiscard]] std::string ProofHeading();
[[nodiscard]] std::string ProofRow(const LevelRunResult& result);
[[nodiscard]] std::string ProofTotals(const std::vector<LevelRunResult>& results,
                                      double wallSeconds);

/// Plays `levels` in turn with `options` (its level replaced), writing the table to `out` as it
/// goes. Returns the results; an error when a run cannot start.
[[nodiscard]] engine::Result<std::vector<LevelRunResult>> RunLevelProof(
    const LevelRunOptions& options, const std::vector<int>& levels, std::FILE* out);

}  // namespace parking
