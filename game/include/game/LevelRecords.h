// LevelRecords: what the player has done in each level, kept across launches. The best grade
// (1 to 3 stars, 0 when never won) of every level of a folder is one packed value, a digit a
// level: "BEST_STARS_V1" and "BEST_STARS_V2". "LEVEL_REACHED" is the highest level opened,
// in either folder: one past the highest won, and never below the level to play next.
#pragma once

#include <string>

namespace parking {

/// The two level folders of the game.
enum class LevelFolder { V1, V2 };

class LevelRecords {
  public:
    static constexpr int kLevels = 220;

    /// The best grade kept for a level, 0 when it was never won (or is not a level).
    [[nodiscard]] static int BestStars(LevelFolder folder, int level);
    /// The best grades of every level of the folder, read once: a digit '0' to '3' a level,
    /// kLevels of them.
    [[nodiscard]] static std::string BestGrades(LevelFolder folder);

    struct Win {
        int stars = 0;         // this win's grade
        int previousBest = 0;  // the best before it, 0 for a first win
        [[nodiscard]] bool newBest() const { return stars > previousBest; }
    };
    /// Keeps a win's grade where it beats the best (grades outside 1 to 3 are clamped) and
    /// opens the level after it. A level outside 0 to 219 keeps nothing.
    static Win RecordWin(LevelFolder folder, int level, int stars);

    /// The highest level the player may open (0 to 219).
    [[nodiscard]] static int Reached();
    /// The level is open to play: at or below the level reached.
    [[nodiscard]] static bool Unlocked(int level) { return level >= 0 && level <= Reached(); }

    /// The stored key of a folder's packed grades.
    [[nodiscard]] static const char* StarsKey(LevelFolder folder);
};

}  // namespace parking
