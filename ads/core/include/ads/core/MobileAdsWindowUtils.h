// MobileAdsWindowUtils: helpers of the settings editor for network weights: the percent a
// weight stands for, a stable sort by weight, and the default weights of a mediation mode.
#pragma once

#include <vector>

#include "ads/core/AdSettings.h"

namespace MobileAdsSDK {

class MobileAdsWindowUtils {
  public:
    /// `weight` × 100 ÷ the sum of every entry's weight, truncated, kept within 1..100. A sum
    /// of 0 gives 100 for a positive weight and 1 otherwise.
    [[nodiscard]] static int ConvertWeightToPercent(
        float weight, const std::vector<AdvertiserSettings>& advertisers);
    /// A copy sorted by weight, ascending; equal weights keep their order.
    [[nodiscard]] static std::vector<AdvertiserSettings> SortList(
        const std::vector<AdvertiserSettings>& advertiserSettings);
    /// One entry gets weight 1; in OrderMediation entry i gets i + 1; PercentMediation keeps
    /// the weights. Returns the same list.
    static std::vector<AdvertiserSettings>& SetListValues(
        MediationMode mediationMode, std::vector<AdvertiserSettings>& advertiserList);
};

}  // namespace MobileAdsSDK
