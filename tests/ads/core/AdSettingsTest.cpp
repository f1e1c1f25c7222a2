// A network's id slots and the settings asset's JSON form.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "ads/core/AdSettings.h"

using MobileAdsSDK::AdSettings;
using MobileAdsSDK::AdvertiserId;
using MobileAdsSDK::AdvertiserSettings;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::InfoAdsType;

namespace {

// The two entries make slots 0 and 1: BannerId reads the first and InterId the second. Data with
// one argument reads and with two writes. Every read here has to give a string, also where nothing
// was stored.
TEST(AdvertiserSettings, SlotsAreReadTrimmedAndWrittenOnlyWhereTheyExist) {
    AdvertiserSettings s(AdvertiserType::Vungle, "link", "USE_VUNGLE",
                         std::vector<AdvertiserId>{AdvertiserId("Banner"), AdvertiserId("Inter")});
    EXPECT_FALSE(s.useSDK);
    EXPECT_EQ(s.weight, 0);
    EXPECT_EQ(s.Data(InfoAdsType::BannerId), "") << "an unset slot";
    // The blanks and the line break around the value have to be gone by the time it is read back
    // as "id-1".
    s.Data(InfoAdsType::InterId, "  id-1 \n");
    EXPECT_EQ(s.Data(InfoAdsType::InterId), "id-1");
    EXPECT_EQ(s.Data(InfoAdsType::AppSignature), "id-1") << "AppSignature shares slot 1";
    s.Data(InfoAdsType::AppId, "lost");  // slot 3 does not exist
    EXPECT_EQ(s.Data(InfoAdsType::AppId), "");
    // The write to the missing slot must be dropped. If it grew the list, the size would no longer
    // be 2.
    EXPECT_EQ(s.infoList->size(), 2u);

    // With std::nullopt there is no list at all, so both the write and the read have to cope
    // without one.
    AdvertiserSettings none(AdvertiserType::Admob, "", "", std::nullopt);
    none.Data(InfoAdsType::BannerId, "x");
    EXPECT_EQ(none.Data(InfoAdsType::BannerId), "");
}

TEST(AdSettings, TheShippedFormParses) {
    auto s = AdSettings::Parse(R"({"mediationMode": "PercentMediation", "isTestAdsMode": true,
        "advertiserSettings": [{"advertiser": "Nimbus", "useSDK": true, "weight": 4,
          "directedForChildren": true, "sdkLink": "l", "preprocessorDirective": "USE_NIMBUSADS",
          "infoList": [{"displayName": "a", "data": "x"}, {"displayName": "b", "data": null}]}]})",
                               "test");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->mediationMode, MobileAdsSDK::MediationMode::PercentMediation);
    EXPECT_TRUE(s->isTestAdsMode);
    // This refers into s, so s has to stay as it is until the last check on e. The loop below
    // parses into a result of its own for that reason.
    const AdvertiserSettings& e = s->advertiserSettings->at(0);
    EXPECT_EQ(e.advertiser, AdvertiserType::Nimbus);
    EXPECT_TRUE(e.useSDK);
    EXPECT_EQ(e.weight, 4);
    // Both ends of a 32-bit int are accepted unchanged. These entries hold nothing but a name and
    // a weight, so the other keys may be left out.
    for (const auto& [text, weight] : std::vector<std::pair<const char*, int>>{
             {"2147483647", 2147483647}, {"-2147483648", -2147483648}, {"0", 0}}) {
        auto w = AdSettings::Parse(
            std::string(R"({"advertiserSettings": [{"advertiser": "Admob", "weight": )") + text +
                "}]}",
            "test");
        ASSERT_TRUE(w) << text << ": " << w.error();
        EXPECT_EQ(w->advertiserSettings->at(0).weight, weight) << text;
    }
    EXPECT_TRUE(e.directedForChildren);
    EXPECT_EQ(e.Data(InfoAdsType::BannerId), "x");
    // A JSON null parses, but leaves the slot without a value, which differs from storing an empty
    // string.
    EXPECT_FALSE((*e.infoList)[1].data);
}

TEST(AdSettings, BrokenFormsAreErrorsThatSayWhere) {
    // Each text breaks one rule. Lower-case "admob" shows that names are case-sensitive, and the
    // last two whole-number weights lie just one past the ends of the int range.
    for (const char* text :
         {"", "[]", "{", R"({"mediationMode": "Random"})", R"({"isTestAdsMode": "yes"})",
          R"({"advertiserSettings": {}})", R"({"advertiserSettings": [1]})",
          R"({"advertiserSettings": [{"advertiser": "admob"}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "weight": "3"}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "weight": 2.5}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "weight": 1e30}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "weight": true}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "weight": 2147483648}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "weight": -2147483649}]})",
          R"({"advertiserSettings": [{"advertiser": "Admob", "infoList": [{"data": 5}]}]})"}) {
        auto s = AdSettings::Parse(text, "AdsSettingsData.json");
        ASSERT_FALSE(s) << text;
        EXPECT_NE(s.error().find("AdsSettingsData.json"), std::string::npos) << s.error();
    }
}

TEST(AdSettings, TheShippedAssetEnablesAllSixNetworksInTestMode) {
    std::ifstream in(std::string(PARKING_TEST_ASSETS_DIR) + "/AdsSettingsData.json");
    std::stringstream text;
    text << in.rdbuf();
    auto s = AdSettings::Parse(text.str(), "AdsSettingsData.json");
    ASSERT_TRUE(s) << s.error();
    EXPECT_TRUE(s->isTestAdsMode);
    // A set counts a network once even if the asset listed it twice, so the size below means six
    // different networks.
    std::set<AdvertiserType> enabled;
    for (const AdvertiserSettings& e : *s->advertiserSettings) {
        if (!e.useSDK) continue;
        enabled.insert(e.advertiser);
        EXPECT_FALSE(e.Data(InfoAdsType::BannerId).empty()) << static_cast<int>(e.advertiser);
    }
    EXPECT_EQ(enabled.size(), 6u);
}

}  // namespace
