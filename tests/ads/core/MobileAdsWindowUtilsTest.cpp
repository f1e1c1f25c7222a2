// Weight helpers of the settings editor.
#include <gtest/gtest.h>

#include "ads/core/MobileAdsWindowUtils.h"

using MobileAdsSDK::AdvertiserSettings;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::MediationMode;
using MobileAdsSDK::MobileAdsWindowUtils;

namespace {

std::vector<AdvertiserSettings> WithWeights(std::vector<int> weights) {
    std::vector<AdvertiserSettings> list;
    for (std::size_t i = 0; i < weights.size(); ++i) {
        AdvertiserSettings s(static_cast<AdvertiserType>(i), "", "", std::nullopt);
        s.weight = weights[i];
        list.push_back(s);
    }
    return list;
}

TEST(MobileAdsWindowUtils, WeightPercentsAreTruncatedAndKeptWithinOneToAHundred) {
    struct Case {
        float weight;
        std::vector<int> weights;
        int percent;
    };
    for (const Case& c : {Case{1, {1, 2}, 33}, Case{2, {1, 2}, 66}, Case{1, {1, 99}, 1},
                          Case{3, {1, 99}, 3}, Case{500, {1, 2}, 100}, Case{-5, {1, 2}, 1},
                          Case{3, {0, 0}, 100}, Case{0, {0, 0}, 1}, Case{-1, {}, 1}}) {
        EXPECT_EQ(MobileAdsWindowUtils::ConvertWeightToPercent(c.weight, WithWeights(c.weights)),
                  c.percent)
            << c.weight;
    }
}

TEST(MobileAdsWindowUtils, SortingByWeightIsStable) {
    const auto sorted = MobileAdsWindowUtils::SortList(WithWeights({3, 1, 3, 0, 1}));
    std::vector<int> types;
    for (const auto& s : sorted)
        types.push_back(static_cast<int>(s.advertiser));
    EXPECT_EQ(types, (std::vector<int>{3, 1, 4, 0, 2}));
}

TEST(MobileAdsWindowUtils, DefaultWeightsOfAMode) {
    auto one = WithWeights({7});
    EXPECT_EQ(MobileAdsWindowUtils::SetListValues(MediationMode::PercentMediation, one)[0].weight,
              1);
    auto order = WithWeights({7, 7, 7});
    MobileAdsWindowUtils::SetListValues(MediationMode::OrderMediation, order);
    EXPECT_EQ(order[2].weight, 3);
    auto percent = WithWeights({7, 5});
    MobileAdsWindowUtils::SetListValues(MediationMode::PercentMediation, percent);
    EXPECT_EQ(percent[1].weight, 5);
}

}  // namespace
