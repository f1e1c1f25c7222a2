/*
 * Forwards each paid ad, while the listener is enabled, to AppMetrica as an "AdRevenue" event of
 * named texts.
 */
#include "analytics/AdRevenueListener.h"

#include <string>

#include "platform/appmetrica/AppMetrica.h"

namespace BriskKit {

void AdRevenueListener::OnAdPaid(const MobileAdsSDK::AdPaidEvent& paid) {
    using platform::appmetrica::AppMetrica;
    if (!enabled) return;
    // The amount stays in whole micros, written in decimal: 12500 becomes "12500", with no
    // rounding.
    AppMetrica::ReportEvent("AdRevenue",
                            {{"network", MobileAdsSDK::AdvertiserTypeName(paid.network)},
                             {"format", MobileAdsSDK::SupportedAdTypesName(paid.format)},
                             {"placement", paid.placement},
                             {"ad_unit", paid.adUnit},
                             {"value_micros", std::to_string(paid.valueMicros)},
                             {"currency", paid.currency},
                             {"precision", MobileAdsSDK::RevenuePrecisionName(paid.precision)}});
    // Requests a send after every paid ad.
    AppMetrica::SendEventsBuffer();
}

}  // namespace BriskKit
