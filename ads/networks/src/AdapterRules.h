// AdapterRules: the conventions that the network adapters share: what counts as a blank id,
// where a banner goes, and how a show that cannot start answers its callbacks.
#pragma once

#include <string>

#include "ads/core/AdsCallbacks.h"
#include "ads/core/StorePref.h"

namespace MobileAdsSDK::adapter_rules {

/// An id that names nothing: empty, or exactly "disable" (letter case counts).
[[nodiscard]] inline bool IsBlank(const std::string& id) {
    return id.empty() || id == "disable";
}

/// Banners go to the bottom unless the stored position is exactly the top (0); values other
/// than 0 and 1 count as the bottom.
[[nodiscard]] inline bool BannerAtBottom() {
    return StorePref::BanerPosition() != BannerPosition::TOP;
}

/// The answer of an interstitial show that cannot start: the close callback with false.
inline bool RefuseInter(const AdsEventHandler& callback) {
    if (callback) callback(false);
    return false;
}

/// The answer of a rewarded show that cannot start: the close callback with false, then the
/// reward callback with false, the empty text and 0.
inline bool RefuseReward(const AdsEventHandler& callback,
                         const RewardEventHandler& rewardCallback) {
    if (callback) callback(false);
    if (rewardCallback) rewardCallback(false, std::string(), 0.0f);
    return false;
}

}  // namespace MobileAdsSDK::adapter_rules
