#include "game/StaticVariables.h"

#include "engine/PlayerPrefs.h"

namespace parking {

namespace {
// Spelled as the saved data has always spelled it.
constexpr const char* kCurrentLevelKey = "CURENT_LEVEL_CAR";
}  // namespace

int StaticVariables::currentLevel() {
    return engine::PlayerPrefs::GetInt(kCurrentLevelKey, 0);
}

void StaticVariables::SetCurrentLevel(int level) {
    engine::PlayerPrefs::SetInt(kCurrentLevelKey, level);
}

}  // namespace parking
