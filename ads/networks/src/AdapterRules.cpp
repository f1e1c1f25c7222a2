/*
 * Gives adapters common answers for failed loads and shows that cannot start. RetryLoad runs a
 * request at once or after a growing delay, and RefuseShow always returns false, so an adapter can
 * return its result directly.
 */
#include "ads/networks/AdapterRules.h"

#include <algorithm>

#include "ads/core/AdKitPrefs.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/KitRandom.h"
#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

bool TakeRetry(int& currentRetry) {
    return TakeRetry(currentRetry, StorePref::MaxRetryAds());
}

// Doubles per retry within limits: retry 1 gives 2 seconds, 3 gives 8, and 6 or more stays at 64.
double RetryDelay(int retry) {
    const int doublings = std::clamp(retry, 1, 6);
    return static_cast<double>(1 << doublings);
}

void RetryLoad(int retry, std::function<void()> request) {
    if (!request) return;
    if (!AdKitPrefs::RetryPacing()) {
        request();
        return;
    }
    // Adds a random share of up to about 20 percent, so that 8 seconds becomes at most roughly 9.6
    // and retries of several adapters spread out.
    const double delay = RetryDelay(retry) * (1.0 + KitRandom::Range(0, 201) / 1000.0);
    LogUtils::Log("AdsManager load retry ", retry, " in ", static_cast<int>(delay * 1000), " ms");
    BaseMobileAdsSDKManager::Instance().After(delay, std::move(request));
}

bool RefuseShow(const AdsEventHandler& callback) {
    if (callback) callback(false);
    return false;
}

bool RefuseShow(const AdsEventHandler& callback, const RewardEventHandler& rewardCallback) {
    if (callback) callback(false);
    if (rewardCallback) rewardCallback(false, "", 0.0f);
    return false;
}

}  // namespace MobileAdsSDK
