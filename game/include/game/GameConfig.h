// GameConfig: what a build hands the game, in one call before the first garage loads: what the
// garage starts the outside services with.
#pragma once

#include <optional>
#include <string>

namespace parking {

struct GameConfig {
    /// The ad kit's remote configuration endpoint; absent starts the kit without a request.
    std::optional<std::string> configUrl;
    /// The app-metrics API key.
    std::string metricaApiKey;
    /// The push-notification app id.
    std::string pushAppId;
};

/// Gives the garage its start-up settings (`Menu::startUpSettings`), replacing what an earlier
/// call gave.
void Configure(GameConfig config);

}  // namespace parking
