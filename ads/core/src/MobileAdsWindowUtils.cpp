/*
 * Works on advertiser weights: turns one into a whole percentage of the list's total, sorts a list
 * by ascending weight, and numbers a list by position for order mediation.
 */
#include "ads/core/MobileAdsWindowUtils.h"

#include <algorithm>
#include <cmath>

namespace MobileAdsSDK {

int MobileAdsWindowUtils::ConvertWeightToPercent(
    float weight, const std::vector<AdvertiserSettings>& advertisers) {
    float sum = 0.0f;
    for (const AdvertiserSettings& a : advertisers)
        sum += static_cast<float>(a.weight);
    // Avoids dividing by a zero total: a positive weight then counts as the whole, any other as
    // the floor of 1.
    if (sum == 0.0f) return weight > 0.0f ? 100 : 1;
    const float percent = weight * 100.0f / sum;
    // The clamp decides before any conversion, so a result out of int range is never cast.
    if (percent > 100.0f) return 100;
    // Written as a negation so that NaN, which fails every comparison, also ends at 1. Weight 1 of
    // a total of 3 gives 33.33 and is cut to 33.
    if (!(percent >= 2.0f)) return 1;
    return static_cast<int>(std::trunc(percent));
}

std::vector<AdvertiserSettings> MobileAdsWindowUtils::SortList(
    const std::vector<AdvertiserSettings>& advertiserSettings) {
    std::vector<AdvertiserSettings> sorted = advertiserSettings;
    // Stable, so entries of equal weight keep their given order.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const AdvertiserSettings& a, const AdvertiserSettings& b) {
                         return a.weight < b.weight;
                     });
    return sorted;
}

std::vector<AdvertiserSettings>& MobileAdsWindowUtils::SetListValues(
    MediationMode mediationMode, std::vector<AdvertiserSettings>& advertiserList) {
    if (advertiserList.size() == 1) {
        advertiserList[0].weight = 1;
    } else if (mediationMode == MediationMode::OrderMediation) {
        // Positions become weights 1, 2, 3 and so on, replacing the old ones.
        for (std::size_t i = 0; i < advertiserList.size(); ++i)
            advertiserList[i].weight = static_cast<int>(i) + 1;
    }
    return advertiserList;
}

}  // namespace MobileAdsSDK
