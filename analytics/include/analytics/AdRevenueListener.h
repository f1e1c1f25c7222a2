// AdRevenueListener: forwards each paid event of the ad kit to the app-metrics service as the
// event "AdRevenue" {"network", "format", "placement", "ad_unit", "value_micros", "currency",
// "precision"}, all texts, followed by a send of the buffered events. MetricaUtils::Init
// registers one with the kit beside the outcome listener; it reports only once `enabled` is
// set, so that by default the service hears the ad outcomes alone, as before.
//
//     BriskKit::AdRevenueListener::enabled = true;   // before or after MetricaUtils::Init
#pragma once

#include "ads/core/AdPaidEvent.h"

namespace BriskKit {

class AdRevenueListener : public MobileAdsSDK::IAdPaidListener {
  public:
    /// Whether paid events reach the service; off by default.
    static inline bool enabled = false;
    void OnAdPaid(const MobileAdsSDK::AdPaidEvent& paid) override;
};

}  // namespace BriskKit
