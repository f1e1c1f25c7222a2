// AdsCallbacks: how results of ad requests come back. An interstitial request ends in exactly
// one call of its AdsEventHandler (false when nothing was shown); a rewarded request calls each
// of its callbacks at most once, and a shown video's reward comes before its close
// (BaseMobileAdsSDKManager.h says when). An empty function is an absent callback and is simply
// not called.
#pragma once

#include <functional>
#include <string>

namespace MobileAdsSDK {

/// The outcome of a show request: true when the ad was shown and has been closed.
using AdsEventHandler = std::function<void(bool success)>;
/// The reward of a rewarded video: true when the user earned it, with the network's reward
/// type and amount (empty and 0 when it gives none).
using RewardEventHandler = std::function<void(bool success, const std::string& type, float amount)>;

}  // namespace MobileAdsSDK
