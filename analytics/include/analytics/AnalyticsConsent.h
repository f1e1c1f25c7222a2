// AnalyticsConsent: what the player agreed to, as the durable path reads it. No hit leaves the
// device while `analytics` is Denied; while it is Unknown hits wait in the store (within its
// bounds) until it is decided. The two ad signals travel with GA4 requests as its "consent"
// object.
//
//     AnalyticsSDK::HitQueue::SetConsent({.analytics = AnalyticsSDK::ConsentStatus::Granted});
#pragma once

namespace AnalyticsSDK {

enum class ConsentStatus { Unknown = 0, Granted = 1, Denied = 2 };

struct AnalyticsConsent {
    ConsentStatus analytics = ConsentStatus::Unknown;
    ConsentStatus adUserData = ConsentStatus::Unknown;
    ConsentStatus adPersonalization = ConsentStatus::Unknown;
};

/// "Unknown", "Granted" or "Denied".
[[nodiscard]] const char* ConsentStatusName(ConsentStatus status) noexcept;

}  // namespace AnalyticsSDK
