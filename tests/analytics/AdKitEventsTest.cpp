// The ad kit's consent state and paid events as the durable queue takes them.
#include <gtest/gtest.h>

#include <vector>

#include "analytics/AdKitEvents.h"

using AnalyticsSDK::ConsentStatus;
using MobileAdsSDK::ConsentState;
using MobileAdsSDK::GdprApplies;
using MobileAdsSDK::GDPRConsent;

namespace {

// Checks how the ad kit's own types turn into analytics types, without starting a queue or a
// server. Each test fills a plain struct, hands it to one conversion function and compares what
// comes back. The first runs a table of consent states through ConsentFromAdKit; the second turns
// one paid ad into a hit with AdPaidHit and reads it through Text and Find. The tests share no
// state.
TEST(AdKitEvents, AnalyticsConsentFollowsTheAdKitsStateAndAChildIsNeverTracked) {
    struct Case {
        const char* name;
        GdprApplies applies;
        GDPRConsent consent;
        bool child;
        ConsentStatus analytics;
        ConsentStatus ads;
    };
    // The third and last rows differ only in the child flag: the same "No" and "Unset" give
    // Granted without it and Denied with it, so the flag has to win over the GDPR answer.
    const std::vector<Case> cases = {
        {"not asked", GdprApplies::Unknown, GDPRConsent::Unset, false, ConsentStatus::Unknown,
         ConsentStatus::Unknown},
        {"applies, not answered", GdprApplies::Yes, GDPRConsent::Unset, false,
         ConsentStatus::Unknown, ConsentStatus::Unknown},
        {"does not apply", GdprApplies::No, GDPRConsent::Unset, false, ConsentStatus::Granted,
         ConsentStatus::Granted},
        {"accepted", GdprApplies::Yes, GDPRConsent::Accept, false, ConsentStatus::Granted,
         ConsentStatus::Granted},
        {"refused", GdprApplies::Yes, GDPRConsent::Deny, false, ConsentStatus::Denied,
         ConsentStatus::Denied},
        {"a child", GdprApplies::No, GDPRConsent::Unset, true, ConsentStatus::Denied,
         ConsentStatus::Denied},
    };
    for (const Case& c : cases) {
        ConsentState state;
        state.gdprApplies = c.applies;
        state.gdprConsent = c.consent;
        state.childDirected = c.child;
        const AnalyticsSDK::AnalyticsConsent consent = AnalyticsSDK::ConsentFromAdKit(state);
        EXPECT_EQ(consent.analytics, c.analytics) << c.name;
        EXPECT_EQ(consent.adUserData, c.ads) << c.name;
        EXPECT_EQ(consent.adPersonalization, c.ads) << c.name;
    }
}

TEST(AdKitEvents, APaidEventKeepsItsValueInMicrosAndNamesItsNetworkAndPlacement) {
    MobileAdsSDK::AdPaidEvent paid;
    paid.network = MobileAdsSDK::AdvertiserType::Vungle;
    paid.format = MobileAdsSDK::SupportedAdTypes::Rewarded;
    paid.placement = "skip";
    paid.adUnit = "unit-1";
    // 12'345 micros are 0.012345 of a euro; a whole number carries that without rounding.
    paid.valueMicros = 12'345;
    paid.currency = "EUR";
    paid.precision = MobileAdsSDK::RevenuePrecision::Precise;
    const AnalyticsSDK::HitEvent event = AnalyticsSDK::AdPaidHit(paid);
    EXPECT_EQ(event.name, "ad_paid");
    EXPECT_EQ(event.Text("action"), "Vungle");
    EXPECT_EQ(event.Text("label"), "skip");
    EXPECT_EQ(event.Text("format"), "Rewarded");
    EXPECT_EQ(event.Text("ad_unit"), "unit-1");
    EXPECT_EQ(event.Text("currency"), "EUR");
    // Stops the test before the next line dereferences the pointer. There std::get also checks the
    // type, as it throws unless the field holds a std::int64_t.
    ASSERT_NE(event.Find("value_micros"), nullptr);
    EXPECT_EQ(std::get<std::int64_t>(*event.Find("value_micros")), 12'345);
    EXPECT_FALSE(event.Find("value")) << "GA4 reads a value in whole units of the currency";
}

}  // namespace
