// The kit's preference keys: defaults, parse rules, allow lists, and the effective settings
// laid from the store over the shipped asset.
#include <gtest/gtest.h>

#include <functional>

#include "KitFixture.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"

using engine::PlayerPrefs;
using MobileAdsSDK::AdvertiserSettings;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BannerPosition;
using MobileAdsSDK::InfoAdsType;
using MobileAdsSDK::MediationMode;
using MobileAdsSDK::StorePref;
using testing_support::TestEngine;

namespace {

class StorePrefTest : public kit_testing::KitTest {};

TEST_F(StorePrefTest, EveryAccessorReadsItsDefaultFromAnEmptyStore) {
    TestEngine t;
    EXPECT_EQ(StorePref::TimeShowAds(), 15);
    EXPECT_EQ(StorePref::Played(), 0);
    EXPECT_TRUE(StorePref::DisableBannerAds());
    EXPECT_EQ(StorePref::LevelShowAds(), 0);
    EXPECT_EQ(StorePref::CurrentLevel(), 0);
    EXPECT_EQ(StorePref::DftAdsCount(), 10);
    EXPECT_FALSE(StorePref::DftAdsISHighLevel());
    EXPECT_FALSE(StorePref::IsRemovedAds());
    EXPECT_EQ(StorePref::MaxRetryAds(), 0);
    EXPECT_EQ(StorePref::BanerPosition(), BannerPosition::BOTTOM);
    EXPECT_FALSE(StorePref::UnklockAll());
    EXPECT_TRUE(StorePref::EnableAnalytics()) << "only \"true\" or an empty text turn it off";
    EXPECT_FALSE(StorePref::IsDefaultSettingLoaded());
    EXPECT_EQ(StorePref::AdsSettingDataFileName(), "AdsSettingsData");
}

// Texts as the remote configuration stores them, and what the accessor makes of them.
TEST_F(StorePrefTest, StoredTextsAreTrimmedAndParsedWithFixedFallbacks) {
    struct Case {
        const char* key;
        const char* text;
        std::function<int()> read;
        int expected;
    };
    auto n = [](auto f) { return std::function<int()>([f] { return static_cast<int>(f()); }); };
    const std::vector<Case> cases = {
        {"TIME_ADS", " 20 ", n(StorePref::TimeShowAds), 20},
        {"TIME_ADS", "20s", n(StorePref::TimeShowAds), 15},
        {"TIME_ADS", "+7", n(StorePref::TimeShowAds), 7},
        {"TIME_ADS", "99999999999", n(StorePref::TimeShowAds), 15},
        {"TIME_ADS", "-5", n(StorePref::TimeShowAds), 15},
        {"TIME_ADS", "604801", n(StorePref::TimeShowAds), 15},
        {"TIME_ADS", "604800", n(StorePref::TimeShowAds), 604800},
        {"LEVEL_ADS", "-1", n(StorePref::LevelShowAds), 0},
        {"PLAYED", "-3", n(StorePref::Played), -3},
        {"PLAYED", "", n(StorePref::Played), 0},
        {"LEVEL_ADS", "\t4\r", n(StorePref::LevelShowAds), 4},
        {"CURRENT_LEVEL", "x", n(StorePref::CurrentLevel), 0},
        {"DFT_ADS_CFG", "0", n(StorePref::DftAdsCount), 1},
        {"DFT_ADS_CFG", "1", n(StorePref::DftAdsCount), 1},
        {"DFT_ADS_CFG", "-3", n(StorePref::DftAdsCount), 1},
        {"DFT_ADS_CFG", "2", n(StorePref::DftAdsCount), 2},
        {"DFT_ADS_CFG", "x", n(StorePref::DftAdsCount), 10},
        {"DFT_ADS_HIGHLV_CFG", " TRUE ", n(StorePref::DftAdsISHighLevel), 1},
        {"DFT_ADS_HIGHLV_CFG", "yes", n(StorePref::DftAdsISHighLevel), 0},
        {"MAX_RETRY_ADS", "3", n(StorePref::MaxRetryAds), 3},
        {"BANNER_POSITION", "0", n(StorePref::BanerPosition), 0},
        {"BANNER_POSITION", "7", n(StorePref::BanerPosition), 7},
        {"BANNER_POSITION", "top", n(StorePref::BanerPosition), 1},
        {"DISABLE_BANNER_ADS", "false", n(StorePref::DisableBannerAds), 0},
        {"DISABLE_BANNER_ADS", " true ", n(StorePref::DisableBannerAds), 1},
        {"DISABLE_BANNER_ADS", "True", n(StorePref::DisableBannerAds), 0},
        {"UNLOCK_ALL", " TRUE", n(StorePref::UnklockAll), 1},
        {"UNLOCK_ALL", "1", n(StorePref::UnklockAll), 0},
        {"ANALYTICS_ADS", "false", n(StorePref::EnableAnalytics), 1},
        {"ANALYTICS_ADS", "anything", n(StorePref::EnableAnalytics), 1},
        {"ANALYTICS_ADS", " True", n(StorePref::EnableAnalytics), 0},
        {"ANALYTICS_ADS", "  ", n(StorePref::EnableAnalytics), 0},
    };
    for (const Case& c : cases) {
        TestEngine t;
        PlayerPrefs::SetString(c.key, c.text);
        EXPECT_EQ(c.read(), c.expected) << c.key << "=\"" << c.text << "\"";
    }
}

TEST_F(StorePrefTest, RemovedAdsTurnBannersOffWhateverTheBannerSwitchSays) {
    TestEngine t;
    StorePref::SetDisableBannerAds(false);
    EXPECT_EQ(PlayerPrefs::GetString("DISABLE_BANNER_ADS"), "false");
    EXPECT_FALSE(StorePref::DisableBannerAds());
    PlayerPrefs::SetInt("REMOVE_ADS_KEY", 1);
    EXPECT_TRUE(StorePref::IsRemovedAds());
    EXPECT_TRUE(StorePref::DisableBannerAds());
    // The configuration stores texts; an integer read of a text is the default.
    PlayerPrefs::SetString("REMOVE_ADS_KEY", "1");
    EXPECT_FALSE(StorePref::IsRemovedAds());
}

TEST_F(StorePrefTest, SettersStoreDecimalTextsAndTheLogsSayWhatIsOn) {
    TestEngine t;
    MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    StorePref::SetTimeShowAds(25);
    StorePref::SetPlayed(3);
    StorePref::SetLevelShowAds(2);
    StorePref::SetCurrentLevel(9);
    EXPECT_EQ(PlayerPrefs::GetString("TIME_ADS"), "25");
    EXPECT_EQ(PlayerPrefs::GetString("PLAYED"), "3");
    EXPECT_EQ(PlayerPrefs::GetString("LEVEL_ADS"), "2");
    EXPECT_EQ(PlayerPrefs::GetString("CURRENT_LEVEL"), "9");
    StorePref::SetDefaultSettingLoaded();
    EXPECT_EQ(PlayerPrefs::GetInt("ADS_PLUGIN_KEY"), 1);
    EXPECT_TRUE(StorePref::IsDefaultSettingLoaded());

    PlayerPrefs::SetString("UNLOCK_ALL", "true");
    EXPECT_TRUE(StorePref::UnklockAll());
    EXPECT_TRUE(log.Has("[Warning] Google: Unlock all level"));
    EXPECT_TRUE(StorePref::EnableAnalytics());
    EXPECT_TRUE(log.Has("[Warning] Google: AdsManager enable analytic"));
    PlayerPrefs::SetString("ANALYTICS_ADS", "TRUE");
    EXPECT_FALSE(StorePref::EnableAnalytics());
    EXPECT_TRUE(log.Has("[Warning] Google: AdsManager disable analytic"));
}

TEST_F(StorePrefTest, EventAllowLists) {
    struct Case {
        std::optional<const char*> list;  // absent: nothing stored
        std::optional<std::string> event;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "win", true}, {"all", "win", true},        {"", "win", true},
        {"  ", "win", true},         {"all", "lose", true},       {"All", "lose", false},
        {"All", "a", true},          {"winner", "win", true},     {"WIN,LOSE", "lose", true},
        {"win,lose", "skip", false}, {"win", std::nullopt, true}, {"win", "", true},
    };
    for (const Case& c : cases) {
        TestEngine t;
        MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
        kit_testing::LogRecorder log;
        if (c.list) {
            PlayerPrefs::SetString("EVA_INTER", *c.list);
            PlayerPrefs::SetString("EVA_REWARD", *c.list);
        }
        const std::string label =
            std::string(c.list.value_or("(none)")) + " / " + c.event.value_or("(absent)");
        EXPECT_EQ(StorePref::EventInterAccepts(c.event), c.accepted) << label;
        EXPECT_EQ(StorePref::EventRewardAccepts(c.event), c.accepted) << label;
        if (!c.accepted) {
            const std::string list(engine::Trim(*c.list));
            EXPECT_TRUE(log.Has(
                "[Warning] Google: AdsManager disable show Inter ads - eventName: " + *c.event +
                " - loc: " + list));
            EXPECT_TRUE(
                log.Has("[Warning] Google: AdsManager disable show rewardvideo ads - eventName: " +
                        *c.event + " - loc: " + list));
        }
    }
}

TEST_F(StorePrefTest, AnAllowListIsSetLocallyOnceButTheConfigurationCanStillReplaceIt) {
    TestEngine t;
    StorePref::SetEventInterAccepts("");
    EXPECT_EQ(PlayerPrefs::GetInt("INTER_LOC_FIRST"), 0) << "an empty list sets nothing";
    StorePref::SetEventInterAccepts("win");
    StorePref::SetEventInterAccepts("lose");
    EXPECT_EQ(PlayerPrefs::GetString("EVA_INTER"), "win");
    EXPECT_EQ(PlayerPrefs::GetInt("INTER_LOC_FIRST"), 1);
    StorePref::SetEventRewardAccepts("skip");
    StorePref::SetEventRewardAccepts("double");
    EXPECT_EQ(PlayerPrefs::GetString("EVA_REWARD"), "skip");
    EXPECT_EQ(PlayerPrefs::GetInt("REWARD_LOC_FIRST"), 1);
    PlayerPrefs::SetString("EVA_INTER", "lose");  // as the configuration would
    EXPECT_TRUE(StorePref::EventInterAccepts("lose"));
}

TEST_F(StorePrefTest, PerNetworkKeysArePrefixedWithThePlatformName) {
    {
        TestEngine android;
        EXPECT_EQ(StorePref::AdvertiserKey(AdvertiserType::Admob, "UseSDK"),
                  "Android_Admob_UseSDK");
        PlayerPrefs::SetString("Android_Nimbus_Weight", " 4 ");
        PlayerPrefs::SetString("Android_Admob_UseSDK", "TRUE");
        PlayerPrefs::SetString("Android_Vungle_UseSDK", "yes");
        EXPECT_EQ(StorePref::GetAdvertiserPref(AdvertiserType::Nimbus, "Weight", 9), 4);
        EXPECT_EQ(StorePref::GetAdvertiserPref(AdvertiserType::Nimbus, "Weight", "-"), " 4 ");
        EXPECT_TRUE(StorePref::GetAdvertiserPref(AdvertiserType::Admob, "UseSDK", false));
        EXPECT_TRUE(StorePref::GetAdvertiserPref(AdvertiserType::Vungle, "UseSDK", true));
        EXPECT_FALSE(StorePref::GetAdvertiserPref(AdvertiserType::Vungle, "UseSDK", false));
        EXPECT_EQ(StorePref::GetAdvertiserPref(AdvertiserType::AdColony, "Weight", 3), 3);
    }
    TestEngine linux(testing_support::OnDevice("linux-player"));
    EXPECT_EQ(StorePref::AdvertiserKey(AdvertiserType::Admob, "UseSDK"), "Unknow_Admob_UseSDK");
    EXPECT_EQ(StorePref::AdvertiserKey(AdvertiserType::Unknow, "Weight"), "Unknow_Unknow_Weight");
}

// A settings asset with AdMob on (ids set), Vungle off (ids set) and a Chartboost entry.
constexpr const char* kAsset = R"({
  "mediationMode": "PercentMediation", "isTestAdsMode": true,
  "advertiserSettings": [
    {"advertiser": "Admob", "useSDK": true, "weight": 3, "infoList": [
      {"displayName": "Banner ID", "data": " asset-banner "},
      {"displayName": "Interstitial ID", "data": "asset-inter"},
      {"displayName": "Rewarded Video ID"}]},
    {"advertiser": "Vungle", "useSDK": false, "weight": 1, "infoList": [
      {"displayName": "Baner ID", "data": "v-banner"},
      {"displayName": "Interstitial ID", "data": "v-inter"},
      {"displayName": "Rewarded Video ID", "data": "v-reward"},
      {"displayName": "Game ID", "data": "v-app"}]},
    {"advertiser": "Chartboost", "useSDK": true, "weight": 2, "infoList": [
      {"displayName": "App ID", "data": "cb-app"}, {"displayName": "Signature"}]}
  ]})";

const AdvertiserSettings* Entry(const MobileAdsSDK::AdSettings& s, AdvertiserType type) {
    for (const AdvertiserSettings& e : *s.advertiserSettings)
        if (e.advertiser == type) return &e;
    return nullptr;
}

TEST_F(StorePrefTest, AStoredWeightOutOfRangeKeepsTheAssetsWeightAndIsLogged) {
    kit_testing::KitAssets assets(kAsset);
    for (const char* weight : {"-3", "2000000000"}) {
        TestEngine t(assets.On("android-phone"));
        PlayerPrefs::SetString("Android_Admob_Weight", weight);
        kit_testing::LogRecorder log;
        const auto s = StorePref::LoadAdsettings();
        EXPECT_EQ(Entry(*s, AdvertiserType::Admob)->weight, 3) << weight;
        EXPECT_TRUE(log.HasSubstring(std::string("Android_Admob_Weight ") + weight +
                                     " is outside 0..1000000; using 3"))
            << weight;
    }
}

TEST_F(StorePrefTest, OnADeviceTheStoreIsLaidOverTheAssetAndMissingNetworksAreAdded) {
    kit_testing::KitAssets assets(kAsset);
    TestEngine t(assets.On("android-phone"));
    PlayerPrefs::SetString("Android_Vungle_UseSDK", "true");
    PlayerPrefs::SetString("Android_Vungle_InterId", "stored-inter");
    PlayerPrefs::SetString("Android_Vungle_AppId", "stored-app");
    PlayerPrefs::SetString("Android_Admob_RewardId", "stored-reward");
    PlayerPrefs::SetString("Android_Admob_Weight", "x");
    PlayerPrefs::SetString("Android_Chartboost_AppSign", "cb-sign");
    PlayerPrefs::SetString("Android_Facebook_InterId", "ignored: facebook is off");
    PlayerPrefs::SetString("Android_Facebook_DirectedChild", "true");

    const auto s = StorePref::LoadAdsettings();
    EXPECT_EQ(s->mediationMode, MediationMode::OrderMediation) << "the asset's mode is not used";
    EXPECT_TRUE(s->isTestAdsMode) << "\"TEST_ADS\" falls back to the asset";
    ASSERT_EQ(s->advertiserSettings->size(), 7u);
    const std::vector<AdvertiserType> order = {
        AdvertiserType::Admob,    AdvertiserType::Vungle, AdvertiserType::Chartboost,
        AdvertiserType::Facebook, AdvertiserType::Nimbus, AdvertiserType::Ironsource,
        AdvertiserType::AdColony};
    for (std::size_t i = 0; i < order.size(); ++i)
        EXPECT_EQ((*s->advertiserSettings)[i].advertiser, order[i]) << i;

    const AdvertiserSettings& admob = *Entry(*s, AdvertiserType::Admob);
    EXPECT_EQ(admob.weight, 3) << "an unparsable weight keeps the asset's";
    EXPECT_EQ(admob.Data(InfoAdsType::BannerId), "asset-banner");
    EXPECT_EQ(admob.Data(InfoAdsType::RewardId), "stored-reward");

    const AdvertiserSettings& vungle = *Entry(*s, AdvertiserType::Vungle);
    EXPECT_TRUE(vungle.useSDK);
    EXPECT_EQ(vungle.Data(InfoAdsType::BannerId), "v-banner");
    EXPECT_EQ(vungle.Data(InfoAdsType::InterId), "stored-inter");
    EXPECT_EQ(vungle.Data(InfoAdsType::AppId), "stored-app");

    const AdvertiserSettings& chartboost = *Entry(*s, AdvertiserType::Chartboost);
    EXPECT_EQ(chartboost.Data(InfoAdsType::SDKKey), "cb-app");
    EXPECT_EQ(chartboost.Data(InfoAdsType::AppSignature), "cb-sign");

    const AdvertiserSettings& facebook = *Entry(*s, AdvertiserType::Facebook);
    EXPECT_FALSE(facebook.useSDK);
    EXPECT_EQ(facebook.weight, 0);
    EXPECT_EQ(facebook.Data(InfoAdsType::InterId), "") << "ids are read for enabled networks only";
    EXPECT_TRUE(facebook.directedForChildren) << "read whether or not the network is on";
    EXPECT_EQ(facebook.preprocessorDirective, "USE_FACEBOOK");
    ASSERT_TRUE(facebook.infoList);
    EXPECT_EQ((*facebook.infoList)[3].displayName, "Test DeVice ID");
    EXPECT_EQ(Entry(*s, AdvertiserType::Ironsource)->infoList->size(), 1u);
}

TEST_F(StorePrefTest, TestModeAndMediationModeFollowTheirExactTexts) {
    struct Case {
        const char* key;
        const char* text;
        bool testMode;
        MediationMode mode;
    };
    const auto Order = MediationMode::OrderMediation;
    const auto Percent = MediationMode::PercentMediation;
    for (const Case& c :
         {Case{"TEST_ADS", "TRUE", false, Order}, Case{"TEST_ADS", " true ", true, Order},
          Case{"MediationMode", "ordermediation", true, Order},
          Case{"MediationMode", "percentmediation", true, Percent},
          Case{"MediationMode", "foo", true, Percent},
          Case{"MediationMode", " OrderMediation", true, Percent}}) {
        kit_testing::KitAssets assets(kAsset);
        TestEngine t(assets.On("android-phone"));
        PlayerPrefs::SetString(c.key, c.text);
        const auto s = StorePref::LoadAdsettings();
        EXPECT_EQ(s->isTestAdsMode, c.testMode) << c.key << "=" << c.text;
        EXPECT_EQ(s->mediationMode, c.mode) << c.key << "=" << c.text;
    }
}

TEST_F(StorePrefTest, InAnEditorTheAssetIsUsedExactlyAsShipped) {
    kit_testing::KitAssets assets(kAsset);
    TestEngine t(assets.On("linux-editor"));
    MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    PlayerPrefs::SetString("Unknow_Vungle_UseSDK", "true");
    PlayerPrefs::SetString("MediationMode", "OrderMediation");
    const auto s = StorePref::LoadAdsettings();
    EXPECT_EQ(s->mediationMode, MediationMode::PercentMediation);
    EXPECT_EQ(s->advertiserSettings->size(), 3u) << "no default entries are added";
    EXPECT_FALSE(Entry(*s, AdvertiserType::Vungle)->useSDK);
    EXPECT_EQ(Entry(*s, AdvertiserType::Admob)->Data(InfoAdsType::BannerId), "asset-banner");
    EXPECT_TRUE(log.Has("[Info] Google: AdSettings For NIMBUS_EDITOR - Load from resource file."));
}

TEST_F(StorePrefTest, WithoutAnAssetOrWithABrokenOneTheSettingsStartEmpty) {
    for (const char* asset :
         {"", "{not json", R"({"advertiserSettings": [{"advertiser": "Nope"}]})"}) {
        kit_testing::KitAssets assets(asset);
        TestEngine t(assets.On("android-phone"));
        MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
        kit_testing::LogRecorder log;
        PlayerPrefs::SetString("Android_Admob_UseSDK", "true");
        const auto s = StorePref::LoadAdsettings();
        EXPECT_TRUE(
            log.Has("[Info] Google: AdSettings LoadAdsettings null -> create new instance."))
            << asset;
        EXPECT_EQ(std::string(asset).empty(), !log.HasSubstring("[Error] the ad settings"))
            << "a broken asset says why: " << asset;
        ASSERT_EQ(s->advertiserSettings->size(), 6u) << asset;
        EXPECT_TRUE(Entry(*s, AdvertiserType::Admob)->useSDK);
        EXPECT_TRUE(log.Has("[Info] Google: AdSettings LoadAdsettings SDK USE: 1"));
        EXPECT_FALSE(s->isTestAdsMode);
    }
}

TEST_F(StorePrefTest, AnAssetWithoutANetworkListGetsAnEmptyOne) {
    kit_testing::KitAssets assets(R"({"isTestAdsMode": false})");
    TestEngine t(assets.On("android-phone"));
    MobileAdsSDK::BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    const auto s = StorePref::LoadAdsettings();
    EXPECT_TRUE(log.Has("[Info] Google: AdSettings advertiser list empty."));
    EXPECT_EQ(s->advertiserSettings->size(), 6u);
}

}  // namespace
