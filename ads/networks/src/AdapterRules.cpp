#include "ads/networks/AdapterRules.h"

#include "ads/core/StorePref.h"

namespace MobileAdsSDK {

bool TakeRetry(int& currentRetry) {
    return TakeRetry(currentRetry, StorePref::MaxRetryAds());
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
