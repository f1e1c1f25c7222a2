/*
 * Translates two ad kit types for the analytics kit: a consent state into per-purpose consent
 * answers, and a paid ad into an "ad_paid" hit.
 */
#include "analytics/AdKitEvents.h"

#include "ads/core/AdTypes.h"

namespace AnalyticsSDK {

AnalyticsConsent ConsentFromAdKit(const MobileAdsSDK::ConsentState& state) {
    if (!state.IsKnown()) return {};
    // Child treatment overrides everything. Otherwise GDPR not applying is enough, or an explicit
    // accept; an undecided region without an accept gives Denied.
    const bool analytics =
        !state.ChildTreatment() && (state.gdprApplies == MobileAdsSDK::GdprApplies::No ||
                                    state.gdprConsent == MobileAdsSDK::GDPRConsent::Accept);
    const ConsentStatus ads =
        state.PersonalisedAllowed() ? ConsentStatus::Granted : ConsentStatus::Denied;
    return {.analytics = analytics ? ConsentStatus::Granted : ConsentStatus::Denied,
            .adUserData = ads,
            .adPersonalization = ads};
}

HitEvent AdPaidHit(const MobileAdsSDK::AdPaidEvent& paid) {
    // "action" and "label" are names the v1 line also reads, as ea and el.
    return {"ad_paid",
            {{"action", MobileAdsSDK::AdvertiserTypeName(paid.network)},
             {"label", paid.placement},
             {"format", MobileAdsSDK::SupportedAdTypesName(paid.format)},
             {"ad_unit", paid.adUnit},
             {"value_micros", paid.valueMicros},
             {"currency", paid.currency},
             {"precision", MobileAdsSDK::RevenuePrecisionName(paid.precision)}}};
}

}  // namespace AnalyticsSDK
