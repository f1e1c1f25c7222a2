/*
 * Turns the consent and revenue enums into fixed names and sums up a consent state in one line for
 * the log. The name functions share one pattern: the switch lists each value without a default,
 * and the neutral value breaks out to the final return. DescribeConsent builds on them and is what
 * SetConsent logs.
 */
#include "ads/core/ConsentState.h"

#include "ads/core/AdPaidEvent.h"
#include "engine/Text.h"

namespace MobileAdsSDK {

std::string GdprAppliesName(GdprApplies value) {
    switch (value) {
        case GdprApplies::No:
            return "No";
        case GdprApplies::Yes:
            return "Yes";
        case GdprApplies::Unknown:
            break;
    }
    // Also reached by a number outside the enum, for example one cast from stored data, so the
    // function returns a name in every case. The other name functions end the same way.
    return "Unknown";
}

std::string GDPRConsentName(GDPRConsent value) {
    switch (value) {
        case GDPRConsent::Accept:
            return "Accept";
        case GDPRConsent::Deny:
            return "Deny";
        case GDPRConsent::Unset:
            break;
    }
    return "Unset";
}

std::string TrackingAuthorizationName(TrackingAuthorization value) {
    switch (value) {
        case TrackingAuthorization::Restricted:
            return "Restricted";
        case TrackingAuthorization::Denied:
            return "Denied";
        case TrackingAuthorization::Authorized:
            return "Authorized";
        case TrackingAuthorization::NotDetermined:
            break;
    }
    return "NotDetermined";
}

// The three consent strings appear by length only, as in "tcf=120 chars", so the log shows whether
// they are set without giving their contents.
std::string DescribeConsent(const ConsentState& state) {
    auto length = [](const std::string& text) { return std::to_string(text.size()) + " chars"; };
    return "gdpr=" + GdprAppliesName(state.gdprApplies) +
           " consent=" + GDPRConsentName(state.gdprConsent) + " tcf=" + length(state.tcfString) +
           " usp=" + length(state.usPrivacy) + " gpp=" + length(state.gppString) +
           " child=" + engine::BoolText(state.childDirected) +
           " underAge=" + engine::BoolText(state.underAgeOfConsent) +
           " tracking=" + TrackingAuthorizationName(state.tracking) +
           " known=" + engine::BoolText(state.IsKnown());
}

std::string RevenuePrecisionName(RevenuePrecision precision) {
    switch (precision) {
        case RevenuePrecision::Estimated:
            return "Estimated";
        case RevenuePrecision::PublisherDefined:
            return "PublisherDefined";
        case RevenuePrecision::Precise:
            return "Precise";
        case RevenuePrecision::Unknown:
            break;
    }
    return "Unknown";
}

}  // namespace MobileAdsSDK
