/*
 * Keeps the player's level progress in PlayerPrefs: one string of grade digits for each level
 * folder, with the level as index, and one number for the furthest level reached, which both
 * folders share. Grades are read through BestGrades, so callers get a full-length string of valid
 * digits even from a short or damaged value.
 */
#include "game/LevelRecords.h"

#include <algorithm>

#include "engine/PlayerPrefs.h"
#include "game/StaticVariables.h"

namespace parking {

namespace {
constexpr const char* kReachedKey = "LEVEL_REACHED";

bool IsLevel(int level) {
    return level >= 0 && level < LevelRecords::kLevels;
}

}  // namespace

const char* LevelRecords::StarsKey(LevelFolder folder) {
    return folder == LevelFolder::V2 ? "BEST_STARS_V2" : "BEST_STARS_V1";
}

// A stored value that is short or holds other characters reads as never won where it does.
std::string LevelRecords::BestGrades(LevelFolder folder) {
    std::string grades = engine::PlayerPrefs::GetString(StarsKey(folder), "");
    // A longer stored value is cut to kLevels, so each valid level has exactly one digit.
    grades.resize(kLevels, '0');
    for (char& c : grades) {
        if (c < '0' || c > '3') c = '0';
    }
    return grades;
}

int LevelRecords::BestStars(LevelFolder folder, int level) {
    if (!IsLevel(level)) return 0;
    return BestGrades(folder)[static_cast<size_t>(level)] - '0';
}

LevelRecords::Win LevelRecords::RecordWin(LevelFolder folder, int level, int stars) {
    Win win;
    win.stars = std::clamp(stars, 1, 3);
    if (!IsLevel(level)) return win;
    std::string grades = BestGrades(folder);
    // A reference into grades, so changing kept changes the string saved below.
    char& kept = grades[static_cast<size_t>(level)];
    win.previousBest = kept - '0';
    if (win.newBest()) {
        kept = static_cast<char>('0' + win.stars);
        engine::PlayerPrefs::SetString(StarsKey(folder), grades);
    }
    // Winning the last level keeps next at kLevels - 1, and the test below stops a replay of an
    // early level from lowering the stored value.
    const int next = std::min(level + 1, kLevels - 1);
    if (next > engine::PlayerPrefs::GetInt(kReachedKey, 0)) {
        engine::PlayerPrefs::SetInt(kReachedKey, next);
    }
    return win;
}

int LevelRecords::Reached() {
    const int stored = engine::PlayerPrefs::GetInt(kReachedKey, 0);
    // The saved current level counts too, so a player whose reached value is absent or lower still
    // has that level open.
    const int next = StaticVariables::currentLevel();
    return std::clamp(std::max(stored, next), 0, kLevels - 1);
}

}  // namespace parking
