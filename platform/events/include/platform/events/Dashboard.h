// Dashboard: what an ad network's dashboard says each placement or zone of the app serves. The
// Vungle, AdColony and Nimbus SDKs address ads by an id alone and learn from the network what
// the id is (a banner, an interstitial, a rewarded video); our stand-ins read it from the
// content file "ad_dashboards.json":
//
//     {"Vungle": {"REWARD_TEST-0000001": "Rewarded", "BANNER_TEST-0000001": "Banner"}, ...}
//
// A missing or broken file is logged once per read and gives empty dashboards; an id that the
// dashboard does not name serves interstitials.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "platform/adsim/Simulator.h"

namespace platform::events {

/// The placements of `network` ("Vungle", "AdColony", "Nimbus") and what each serves, as the
/// running engine's content folder has them.
[[nodiscard]] std::map<std::string, adsim::Format> ReadDashboard(std::string_view network);

}  // namespace platform::events
