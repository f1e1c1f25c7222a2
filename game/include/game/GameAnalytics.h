// GameAnalytics: the game's own analytics, through the analytics kit's durable hit queue. It
// starts the queue with the build's sender and adds a watcher, on a surviving object "Game
// Analytics", that tracks:
//
//     level_start  {level, scene, car, label}           when a level scene's controller starts
//     level_win    {level, seconds, coins, label}       when it ends parked
//     level_crash  {level, seconds, label}              when it ends crashed
//     ad_outcome   {action, label, placement}           every ad outcome the ad kit reports
//     ad_paid      {action, label, format, ad_unit, value_micros, currency, precision}
//                                                       every impression's revenue
//
// The ad outcomes, the paid events and the consent state come from listeners registered with
// the ad kit (once per kit) beside the app-metrics bridge's. The queue starts with the consent
// the ad kit stored; while it is unknown the hits wait in the store.
#pragma once

#include <filesystem>
#include <string>

namespace engine {
class Engine;
}

namespace parking {

struct GameAnalyticsConfig {
    /// The measurement-protocol collection endpoint (its batch endpoint is beside it).
    std::string collectUrl;
    std::string trackingId;
    /// A GA4 measurement id and API secret choose the GA4 sender instead of v1.
    std::string ga4MeasurementId;
    std::string ga4ApiSecret;
    /// Scheme and host of the GA4 collector.
    std::string ga4Url;
    /// Post GA4 requests to the validation endpoint and log its messages.
    bool ga4Validate = false;
};

/// Starts the durable queue on `game` (its store `analytics.sqlite` in the data folder, in
/// memory without one) and the watcher of the game's levels and ad outcomes.
void StartGameAnalytics(engine::Engine& game, const GameAnalyticsConfig& config);

}  // namespace parking
