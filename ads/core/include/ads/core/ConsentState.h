// ConsentState: what the game knows of the player's privacy choices, handed to the kit before
// InitSDK and again whenever it changes (MobileAdsSDKManager::SetConsent). The kit stores it in
// the preference store, hands it to every network adapter at start and on each change, and
// may hold ad requests until it is known ("CONSENT_HOLD").
//
//     MobileAdsSDK::ConsentState consent;
//     consent.gdprApplies = MobileAdsSDK::GdprApplies::Yes;
//     consent.gdprConsent = MobileAdsSDK::GDPRConsent::Deny;   // non-personalised ads only
//     consent.tcfString = cmp.TcString();                      // passed through as it is
//     MobileAdsSDK::BaseMobileAdsSDKManager::SetConsent(consent);
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ads/core/AdTypes.h"

namespace MobileAdsSDK {

/// Whether the GDPR applies to the player; Unknown until the game's consent tool has said.
enum class GdprApplies : int { Unknown = 0, No = 1, Yes = 2 };

/// The iOS app-tracking authorisation, as the system reports it (iOS profiles only).
enum class TrackingAuthorization : int {
    NotDetermined = 0,
    Restricted = 1,
    Denied = 2,
    Authorized = 3,
};

struct ConsentState {
    GdprApplies gdprApplies = GdprApplies::Unknown;
    /// The player's GDPR choice: Unset while not asked (or not answered), Accept, Deny.
    GDPRConsent gdprConsent = GDPRConsent::Unset;
    /// The IAB TCF consent string, passed to the networks as it is; empty for none.
    std::string tcfString;
    /// The IAB US-privacy string ("1YNN"); empty for none.
    std::string usPrivacy;
    /// The IAB GPP string; empty for none.
    std::string gppString;
    /// The app is directed to children (COPPA): networks that do not serve children serve none.
    bool childDirected = false;
    /// The player is under the age of consent: treated as child-directed by the networks.
    bool underAgeOfConsent = false;
    /// iOS only; other platforms leave it NotDetermined.
    TrackingAuthorization tracking = TrackingAuthorization::NotDetermined;

    /// The game has said whether the GDPR applies and, where it does, what the player chose.
    [[nodiscard]] bool IsKnown() const {
        return gdprApplies == GdprApplies::No ||
               (gdprApplies == GdprApplies::Yes && gdprConsent != GDPRConsent::Unset);
    }
    /// Ads may use the player's data: false when the GDPR applies without consent given
    /// (refused or unknown), for a child or a child-directed app, and on iOS without tracking
    /// authorisation once asked.
    [[nodiscard]] bool PersonalisedAllowed() const {
        if (gdprApplies == GdprApplies::Yes && gdprConsent != GDPRConsent::Accept) return false;
        if (ChildTreatment()) return false;
        return tracking != TrackingAuthorization::Denied &&
               tracking != TrackingAuthorization::Restricted;
    }
    /// Ads must be treated as directed to children.
    [[nodiscard]] bool ChildTreatment() const { return childDirected || underAgeOfConsent; }

    bool operator==(const ConsentState&) const = default;
};

/// One line per field ("gdpr=Yes consent=Deny tcf=12 chars child=False ..."), for logs and the
/// ads test scene; the strings themselves are not written, only their lengths.
[[nodiscard]] std::string DescribeConsent(const ConsentState& state);
[[nodiscard]] std::string GdprAppliesName(GdprApplies value);
[[nodiscard]] std::string GDPRConsentName(GDPRConsent value);
[[nodiscard]] std::string TrackingAuthorizationName(TrackingAuthorization value);

}  // namespace MobileAdsSDK
