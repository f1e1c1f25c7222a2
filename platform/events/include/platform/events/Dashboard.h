// Dashboard: what an ad network's dashboard says each placement or zone of the app serves. The
// Vungle, AdColony and Nimbus SDKs address ads by an id alone and learn from the network what
// the id is (a banner, an interstitial, a rewarded video); our stand-ins read it from the
// content file "ad_dashboards.json" on first use:
//
//     {"Vungle": {"REWARD_TEST-0000001": "Rewarded", "BANNER_TEST-0000001": "Banner"}, ...}
//
// A missing or broken file is logged and gives an empty dashboard; an id that the dashboard
// does not name serves interstitials.
#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/adsim/Simulator.h"

namespace platform::events {

class Dashboard {
  public:
    /// The dashboard of `network` ("Vungle", "AdColony", "Nimbus"), the simulator's name too.
    explicit Dashboard(std::string network) : network_(std::move(network)) {}

    /// Says that `id` serves `format`, over what the file says.
    void Set(const std::string& id, adsim::Format format) { Formats()[id] = format; }
    /// The simulator's unit of `id`: the network, what the dashboard says it serves, the id.
    [[nodiscard]] adsim::UnitKey UnitOf(const std::string& id);

  private:
    std::map<std::string, adsim::Format>& Formats();

    std::string network_;
    std::optional<std::map<std::string, adsim::Format>> formats_;  // once read
};

}  // namespace platform::events
