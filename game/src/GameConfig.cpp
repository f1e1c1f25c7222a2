/*
 * Hands the start-up settings to Menu, replacing those held before.
 */
#include "game/GameConfig.h"

#include <utility>

#include "game/Menu.h"

namespace parking {

void Configure(GameConfig config) {
    Menu::startUpSettings = std::move(config);
}

}  // namespace parking
