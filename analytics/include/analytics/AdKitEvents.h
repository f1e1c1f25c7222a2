// AdKitEvents: the ad kit's privacy state and paid events as the durable hit queue takes them.
//
//     queue.SetConsent(AnalyticsSDK::ConsentFromAdKit(MobileAdsSDK::BaseMobileAdsSDKManager::Consent()));
//     AnalyticsSDK::HitQueue::Track(AnalyticsSDK::AdPaidHit(paid));
//
// Analytics consent is Unknown until the ad kit's state is known; then Granted where the GDPR
// does not apply or the player accepted, and Denied where the player refused or the app treats
// the player as a child (no identifiers are collected from children). The two ad signals of
// GA4 follow whether the ads may use the player's data.
#pragma once

#include "ads/core/AdPaidEvent.h"
#include "ads/core/ConsentState.h"
#include "analytics/AnalyticsConsent.h"
#include "analytics/HitEvent.h"

namespace AnalyticsSDK {

[[nodiscard]] AnalyticsConsent ConsentFromAdKit(const MobileAdsSDK::ConsentState& state);

/// The event "ad_paid" {action: network, label: placement, format, ad_unit, value_micros,
/// currency, precision}.
[[nodiscard]] HitEvent AdPaidHit(const MobileAdsSDK::AdPaidEvent& paid);

}  // namespace AnalyticsSDK
