// Starting the ad kit against a real configuration server on loopback: the request, the launch
// counter and the update check, the wipe, the body written into the store, the switches read
// after the fetch, failures, and the one start per process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <regex>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "support/LoopbackServer.h"

using engine::PlayerPrefs;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using testing::MatchesRegex;
using testing_support::LoopbackServer;
using testing_support::OnDevice;
using testing_support::Reply;
using testing_support::TestEngine;

namespace {

// One start of the kit and what its callback said.
struct Start {
    std::optional<bool> result;
    int calls = 0;

    MobileAdsSDK::AdsEventHandler Callback() {
        return [this](bool success) {
            result = success;
            ++calls;
        };
    }
};

class KitStart : public kit_testing::KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        server.Route("/config", Reply::Text(""));
        MobileAdsSDK::StorePref::GD_SERVER = server.Url("");
    }

    // Starts the kit with `url` and runs frames until it calls back.
    void StartAndWait(TestEngine& t, std::optional<std::string> url, Start& start,
                      bool logger = false) {
        BaseMobileAdsSDKManager::InitSDK(std::move(url), start.Callback(), logger);
        ASSERT_TRUE(t.StepUntilNetwork([&] { return start.result.has_value(); }));
    }

    LoopbackServer server;
};

constexpr const char* kQueryTail = "i=com\\.brisk\\.carparking&t=11&v=57&r=[0-9]{1,2}";

TEST_F(KitStart, TheRequestCarriesTheQueryFieldsInOrderAndAsksForNoCachedCopy) {
    struct Case {
        const char* device;
        std::string path;
        std::string query;  // a regular expression
    };
    const std::vector<Case> cases = {
        {"android-phone", "/config", std::string("p=1&") + kQueryTail},
        {"android-phone", "/config?x=1", std::string("x=1&p=1&") + kQueryTail},
        {"ios-phone", "/config",
         "p=1&i=com\\.brisk\\.carparking\\.ios&t=8&v=1\\.5\\.7&r=[0-9]{1,2}"},
    };
    for (const Case& c : cases) {
        TestEngine t(OnDevice(c.device));
        Start start;
        StartAndWait(t, server.Url(c.path), start);
        EXPECT_EQ(start.result, true);
        const auto requests = server.RequestsTo("/config");
        ASSERT_FALSE(requests.empty());
        const auto& r = requests.back();
        EXPECT_EQ(r.method, "GET");
        EXPECT_THAT(r.query, MatchesRegex(c.query)) << c.device << " " << c.path;
        EXPECT_EQ(r.Header("Cache-Control"), "max-age=0, no-cache, no-store");
        EXPECT_EQ(r.Header("Pragma"), "no-cache");
    }
}

TEST_F(KitStart, EveryTwentiethLaunchAsksTheUpdateCheckWithTheConfigurationAddressInBase64) {
    server.Route("/mobileads/checkupdate", Reply::Text("FROM_UPDATE=yes"));
    for (const char* before : {"19", "39"}) {
        TestEngine t;
        PlayerPrefs::SetString("PLAYED", before);
        Start start;
        StartAndWait(t, "http://config.example/mobileads/config", start);
        const auto r = server.RequestsTo("/mobileads/checkupdate").back();
        const std::string played = std::to_string(std::stoi(before) + 1);
        EXPECT_THAT(r.query,
                    MatchesRegex("url=aHR0cDovL2NvbmZpZy5leGFtcGxlL21vYmlsZWFkcy9jb25maWc&p=" +
                                 played + "&" + kQueryTail));
        EXPECT_EQ(PlayerPrefs::GetString("PLAYED"), played);
        EXPECT_EQ(PlayerPrefs::GetString("FROM_UPDATE"), "yes") << "its answer is a configuration";
    }
    // Other launches go to the configuration itself.
    TestEngine t;
    PlayerPrefs::SetString("PLAYED", "20");
    Start start;
    StartAndWait(t, server.Url("/config"), start);
    EXPECT_THAT(server.RequestsTo("/config").back().query, MatchesRegex("p=21&.*"));
}

TEST_F(KitStart, WithoutAnAddressOnlyTheTwentiethLaunchMakesARequest) {
    {
        TestEngine t;
        Start start;
        BaseMobileAdsSDKManager::InitSDK(std::nullopt, start.Callback(), false);
        EXPECT_EQ(start.result, true) << "no request: the kit starts at once";
        EXPECT_TRUE(BaseMobileAdsSDKManager::Instance().isInitialized);
    }
    EXPECT_TRUE(server.requests().empty());

    server.Route("/mobileads/checkupdate", Reply::Text(""));
    TestEngine t;
    PlayerPrefs::SetString("PLAYED", "19");
    Start start;
    StartAndWait(t, std::nullopt, start);
    const auto requests = server.RequestsTo("/mobileads/checkupdate");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_THAT(requests[0].query, MatchesRegex(std::string("p=20&") + kQueryTail));
}

TEST_F(KitStart, AStoredWipeDeletesEverySavedKeyBeforeTheRequest) {
    for (const char* flag : {"true", " TRUE "}) {
        TestEngine t;
        PlayerPrefs::SetString("CLEAR_CACHE", flag);
        PlayerPrefs::SetString("PLAYED", "5");
        PlayerPrefs::SetInt("COIN", 5000);
        PlayerPrefs::SetInt("CURENT_LEVEL_CAR", 12);
        kit_testing::LogRecorder log;
        Start start;
        StartAndWait(t, server.Url("/config"), start);
        EXPECT_THAT(server.RequestsTo("/config").back().query, MatchesRegex("p=0&.*"));
        EXPECT_TRUE(log.Has("[Error] Cleaned cache.")) << "written whatever the log switch";
        EXPECT_FALSE(PlayerPrefs::HasKey("COIN"));
        EXPECT_FALSE(PlayerPrefs::HasKey("CURENT_LEVEL_CAR"));
        EXPECT_FALSE(PlayerPrefs::HasKey("CLEAR_CACHE")) << "so the wipe happens once";
    }
    TestEngine t;
    PlayerPrefs::SetString("CLEAR_CACHE", "yes");
    PlayerPrefs::SetInt("COIN", 5000);
    Start start;
    StartAndWait(t, server.Url("/config"), start);
    EXPECT_EQ(PlayerPrefs::GetInt("COIN"), 5000);
}

TEST_F(KitStart, EveryLineOfTheAnswerIsStoredAsTextTopToBottom) {
    server.Route("/config", Reply::Text("a=b=c\r\n key = value \rempty=\nno equals\n"
                                        "COIN=5\nTIME_ADS=20\nTIME_ADS=25\n\n"));
    TestEngine t;
    PlayerPrefs::SetInt("COIN", 300);
    Start start;
    StartAndWait(t, server.Url("/config"), start);
    EXPECT_EQ(start.result, true);
    EXPECT_EQ(PlayerPrefs::GetString("a"), "b");
    EXPECT_EQ(PlayerPrefs::GetString("key"), "value");
    EXPECT_TRUE(PlayerPrefs::HasKey("empty"));
    EXPECT_EQ(PlayerPrefs::GetString("empty", "-"), "");
    EXPECT_FALSE(PlayerPrefs::HasKey("no equals"));
    EXPECT_EQ(PlayerPrefs::GetString("COIN"), "5") << "any key, the game's too, becomes a text";
    EXPECT_EQ(MobileAdsSDK::StorePref::TimeShowAds(), 25);
}

TEST_F(KitStart, AnErrorPageOrARedirectIsAFailedFetchThatLeavesTheStoreAsItWas) {
    struct Case {
        int status;
        const char* location;
    };
    for (const Case& c : {Case{500, nullptr}, Case{404, nullptr}, Case{302, "/elsewhere"},
                          Case{301, "http://example.com/"}, Case{204, nullptr}}) {
        Reply reply = Reply::Text("TIME_ADS=40\n<html>oops</html>\n", c.status);
        if (c.location) reply = std::move(reply).WithHeader("Location", c.location);
        server.Route("/config", reply);
        TestEngine t;
        PlayerPrefs::SetString("TIME_ADS", "25");
        kit_testing::LogRecorder log;
        Start start;
        StartAndWait(t, server.Url("/config"), start);
        const std::string status = std::to_string(c.status);
        if (c.status == 204) {
            EXPECT_EQ(start.result, true) << "a 2xx answer is a configuration, if an empty one";
            continue;
        }
        EXPECT_EQ(start.result, false) << status;
        EXPECT_TRUE(BaseMobileAdsSDKManager::Instance().isInitialized) << status;
        EXPECT_EQ(MobileAdsSDK::StorePref::TimeShowAds(), 25) << status;
        EXPECT_FALSE(PlayerPrefs::HasKey("<html>oops</html>")) << status;
        EXPECT_TRUE(
            log.HasSubstring("[Warning] AdsManager configuration not applied: HTTP " + status))
            << status;
    }
}

TEST_F(KitStart, TheAnswerIsBoundedAndWhatIsOverABoundIsSkippedWholeAndCounted) {
    std::string manyLines;
    for (int i = 0; i < 4100; ++i)
        manyLines += "K" + std::to_string(i) + "=v\n";
    struct Case {
        const char* label;
        std::string body;
        bool success;
        std::vector<std::string> stored;
        std::vector<std::string> absent;
        const char* logged;  // a part of a warning; null when none is due
    };
    const std::vector<Case> cases = {
        {"a byte-order mark", "\xEF\xBB\xBFTIME_ADS=40\n", true, {"TIME_ADS"}, {}, nullptr},
        {"4100 lines",
         manyLines,
         true,
         {"K0", "K4095"},
         {"K4096", "K4099"},
         "applied 4096 lines, skipped 4 lines: 4 past the first 4096"},
        {"a long key",
         std::string(257, 'k') + "=v\nshort=v\n",
         true,
         {"short"},
         {std::string(257, 'k')},
         "1 with a key over 256 bytes"},
        {"a long value",
         "big=" + std::string((64u << 10) + 1, 'v') + "\nsmall=v\n",
         true,
         {"small"},
         {"big"},
         "1 with a value over 65536 bytes"},
        {"a body over 1 MB",
         "first=v\nbig=" + std::string(1u << 20, 'v'),
         false,
         {},
         {"first", "big"},
         "AdsManager configuration not applied"},
    };
    for (const Case& c : cases) {
        server.Route("/config", Reply::Text(c.body));
        TestEngine t;
        kit_testing::LogRecorder log;
        Start start;
        StartAndWait(t, server.Url("/config"), start);
        EXPECT_EQ(start.result, c.success) << c.label;
        for (const std::string& key : c.stored)
            EXPECT_TRUE(PlayerPrefs::HasKey(key)) << c.label << ": " << key.substr(0, 20);
        for (const std::string& key : c.absent)
            EXPECT_FALSE(PlayerPrefs::HasKey(key)) << c.label << ": " << key.substr(0, 20);
        if (c.logged) {
            EXPECT_TRUE(log.HasSubstring(c.logged)) << c.label;
        }
    }
}

TEST_F(KitStart, TheLaunchCounterStaysInRange) {
    struct Case {
        const char* stored;
        const char* next;
    };
    for (const Case& c : {Case{"2147483647", "2147483647"}, Case{"-5", "1"}, Case{"7", "8"}}) {
        TestEngine t;
        PlayerPrefs::SetString("PLAYED", c.stored);
        Start start;
        StartAndWait(t, server.Url("/config"), start);
        EXPECT_EQ(PlayerPrefs::GetString("PLAYED"), c.next) << c.stored;
        EXPECT_THAT(server.RequestsTo("/config").back().query,
                    MatchesRegex(std::string("p=") + c.next + "&.*"))
            << c.stored;
    }
}

TEST_F(KitStart, AFailedFetchStartsTheKitFromTheStoredValuesAndReportsFalse) {
    server.RouteHanging("/hang");
    struct Case {
        const char* label;
        std::string url;
        int timeout;
    };
    const std::vector<Case> cases = {
        {"refused", "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/c",
         30},
        {"timed out", server.Url("/hang"), 1},
        {"an empty address", "", 30},
    };
    for (const Case& c : cases) {
        TestEngine t;
        BaseMobileAdsSDKManager::SetTimeOut(c.timeout);
        PlayerPrefs::SetString("Android_Admob_Weight", "9");
        PlayerPrefs::SetString("PACKAGE_UPDATE", "com.brisk.other");
        PlayerPrefs::SetString("DEBUG", "true");
        kit_testing::LogRecorder log;
        Start start;
        StartAndWait(t, c.url, start);
        EXPECT_EQ(start.result, false) << c.label;
        auto& kit = BaseMobileAdsSDKManager::Instance();
        EXPECT_TRUE(kit.isInitialized) << c.label;
        EXPECT_EQ(kit.AdvertiserSettings().back().advertiser, AdvertiserType::Admob)
            << "the stored weight 9 sorts AdMob last";
        EXPECT_TRUE(BaseMobileAdsSDKManager::IsEnableLogger())
            << "\"DEBUG\" is read after a failure";
        EXPECT_TRUE(t.engine.application().openedUrls().empty())
            << "\"PACKAGE_UPDATE\" is acted on after a successful fetch only";
    }
    server.Release();
}

TEST_F(KitStart, TheDebugKeyDecidesTheLogSwitchAfterEveryFetch) {
    struct Case {
        bool logger;
        const char* body;
        bool after;
    };
    for (const Case& c : {Case{false, "DEBUG=true", true}, Case{false, " DEBUG = true ", true},
                          Case{false, "DEBUG=TRUE", false}, Case{true, "DEBUG=TRUE", false},
                          Case{true, "", true}, Case{false, "", false}}) {
        server.Route("/config", Reply::Text(c.body));
        TestEngine t;
        Start start;
        StartAndWait(t, server.Url("/config"), start, c.logger);
        EXPECT_EQ(BaseMobileAdsSDKManager::IsEnableLogger(), c.after)
            << "logger " << c.logger << ", body \"" << c.body << "\"";
    }
}

TEST_F(KitStart, AStoreRedirectOpensTheStorePageOfThePlatformOrTheLink) {
    struct Case {
        const char* device;
        const char* value;
        std::optional<std::string> opened;
    };
    const std::vector<Case> cases = {
        {"android-phone", "com.brisk.newgame", "market://details?id=com.brisk.newgame"},
        {"ios-phone", "1234567", "itms-apps://itunes.apple.com/app/id1234567"},
        {"tvos", "1234567", "itms-apps://itunes.apple.com/app/id1234567"},
        {"linux-player", "com.brisk.newgame", std::nullopt},
        {"linux-player", " https://example.com/new ", "https://example.com/new"},
        {"ios-phone", "http://example.com/new", "http://example.com/new"},
        {"android-phone", "FALSE", std::nullopt},
        {"android-phone", " ", std::nullopt},
    };
    for (const Case& c : cases) {
        server.Route("/config", Reply::Text(std::string("PACKAGE_UPDATE=") + c.value));
        TestEngine t(OnDevice(c.device));
        Start start;
        StartAndWait(t, server.Url("/config"), start);
        const auto& opened = t.engine.application().openedUrls();
        if (c.opened) {
            EXPECT_EQ(opened, std::vector<std::string>{*c.opened}) << c.device << " " << c.value;
        } else {
            EXPECT_TRUE(opened.empty()) << c.device << " " << c.value;
        }
    }
}

TEST_F(KitStart, TheKitStartsOnceAndRefusesEveryLaterCallWithoutCallingBack) {
    TestEngine t;
    BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    Start first;
    Start during;
    Start after;
    BaseMobileAdsSDKManager::InitSDK(server.Url("/config"), first.Callback(), true);
    BaseMobileAdsSDKManager::InitSDK(server.Url("/config"), during.Callback(), true);
    ASSERT_TRUE(t.StepUntilNetwork([&] { return first.result.has_value(); }));
    BaseMobileAdsSDKManager::InitSDK(server.Url("/config"), after.Callback(), true);
    t.Steps(10);
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(during.calls, 0);
    EXPECT_EQ(after.calls, 0);
    EXPECT_EQ(server.RequestsTo("/config").size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetString("PLAYED"), "1");
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(),
                         "[Error] Google: AdsSDK is Initialized......"),
              2);
    EXPECT_TRUE(log.Has("[Error] Google: AdsManager is loading...  "));
    EXPECT_TRUE(log.Has("[Info] Google: AdsManager fetch configuration done."));
    EXPECT_TRUE(
        log.Has("[Warning] Google: ======== AdsManager  AdsSDK Inited || AdsTest: True  "
                "Debug: True - Ads Added Size: 0 ======"))
        << "the shipped asset is in test mode; the body had no \"DEBUG\", so the switch stays";
}

TEST_F(KitStart, TheManagerLivesOnOneSurvivingObject) {
    TestEngine t;
    auto& kit = BaseMobileAdsSDKManager::Instance();
    EXPECT_EQ(kit.gameObject().name(), "MobilesAdsManager");
    EXPECT_TRUE(kit.gameObject().surviveSceneLoads());
    EXPECT_EQ(&BaseMobileAdsSDKManager::Instance(), &kit);
    EXPECT_EQ(t.engine.world().FindObjectsOfType<BaseMobileAdsSDKManager>().size(), 1u);
}

TEST_F(KitStart, AManagerAlreadyInTheSceneIsTheOneUsed) {
    TestEngine t;
    auto& placed = t.engine.world().CreateObject("Ads").AddComponent<BaseMobileAdsSDKManager>();
    EXPECT_EQ(&BaseMobileAdsSDKManager::Instance(), &placed);
}

TEST_F(KitStart, TheSettingsAreSortedByWeightAndHouseAdsComeOnMobileAndApplePlayersOnly) {
    int madeHouseAds = 0;
    BaseMobileAdsSDKManager::SetDefaultAdsFactory([&](BaseMobileAdsSDKManager&) {
        ++madeHouseAds;
        return std::shared_ptr<MobileAdsSDK::IAdsManager>();
    });
    struct Case {
        const char* device;
        int made;
    };
    for (const Case& c :
         {Case{"android-phone", 1}, Case{"ios-phone", 1}, Case{"tvos", 1}, Case{"macos-player", 1},
          Case{"linux-player", 0}, Case{"windows-player", 0}, Case{"linux-editor", 0}}) {
        madeHouseAds = 0;
        TestEngine t(OnDevice(c.device));
        Start start;
        StartAndWait(t, std::nullopt, start);
        EXPECT_EQ(madeHouseAds, c.made) << c.device;
        const auto& list = BaseMobileAdsSDKManager::Instance().AdvertiserSettings();
        EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& a, const auto& b) {
            return a.weight < b.weight;
        })) << c.device;
    }
}

TEST_F(KitStart, ATimeOutBelowZeroIsRefused) {
    TestEngine t;
    BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    BaseMobileAdsSDKManager::SetTimeOut(-1);
    EXPECT_EQ(BaseMobileAdsSDKManager::requestTimeout, 30);
    EXPECT_TRUE(log.Has("[Error] Google: time must be greater than zero."));
    BaseMobileAdsSDKManager::SetTimeOut(0);
    EXPECT_EQ(BaseMobileAdsSDKManager::requestTimeout, 0);
}

// The manager's object going away or out of action around a start: the start is never lost,
// and a start that was cut off does not keep the kit from starting later.
TEST_F(KitStart, AStartSurvivesTheManagersObjectGoingAwayOrBeingDeactivated) {
    server.RouteHanging("/hang");
    struct Case {
        const char* label;
        std::function<void(TestEngine&)> before;  // before the start
        bool cutMidFetch;                         // the first start hangs and is cut off
        bool result;
    };
    auto destroy = [](TestEngine& t) {
        t.engine.world().Destroy(BaseMobileAdsSDKManager::Instance().gameObject());
    };
    auto deactivate = [](TestEngine&) {
        BaseMobileAdsSDKManager::Instance().gameObject().SetActive(false);
    };
    const std::vector<Case> cases = {
        {"destroyed in the frame of the start", destroy, false, true},
        {"manager destroyed in the frame of the start",
         [](TestEngine& t) { t.engine.world().Destroy(BaseMobileAdsSDKManager::Instance()); },
         false, true},
        {"deactivated before the start", deactivate, false, false},
        {"deactivated mid-fetch", nullptr, true, false},
    };
    for (const Case& c : cases) {
        TestEngine t;
        if (c.before) c.before(t);
        if (c.cutMidFetch) {
            Start cut;
            BaseMobileAdsSDKManager::InitSDK(server.Url("/hang"), cut.Callback(), false);
            deactivate(t);
            t.Steps(3);
            EXPECT_EQ(cut.calls, 0) << c.label;
        }
        Start start;
        BaseMobileAdsSDKManager::InitSDK(server.Url("/config"), start.Callback(), false);
        ASSERT_TRUE(t.StepUntilNetwork([&] { return start.result.has_value(); }, 200)) << c.label;
        t.Steps(2);
        EXPECT_EQ(start.calls, 1) << c.label;
        EXPECT_EQ(start.result, c.result) << c.label;
        EXPECT_TRUE(BaseMobileAdsSDKManager::Instance().isInitialized) << c.label;
    }
    server.Release();
}

// Bodies no configuration server should send; the kit takes what parses and goes on.
TEST_F(KitStart, AnyBytesInTheAnswerAreSafe) {
    std::string binary;
    for (int i = 0; i < 4096; ++i)
        binary.push_back(static_cast<char>((i * 131) % 256));
    binary += "\nafter=binary\n";
    struct Case {
        const char* label;
        std::string body;
        std::string key;
        std::size_t valueSize;
    };
    const std::vector<Case> cases = {
        {"binary", binary, "after", 6},
        {"invalid UTF-8", "bad\xff\xfe=\xc3\x28\x80\n", "bad\xff\xfe", 3},
        {"60 KB on one line", "big=" + std::string(60u << 10, 'v'), "big", 60u << 10},
        {"no line breaks", "k=v;j=w", "k", 3},
        {"only equals signs", std::string(100000, '='), "", 0},
    };
    for (const Case& c : cases) {
        server.Route("/config", Reply::Text(c.body));
        TestEngine t;
        Start start;
        StartAndWait(t, server.Url("/config"), start);
        EXPECT_EQ(start.result, true) << c.label;
        ASSERT_TRUE(PlayerPrefs::HasKey(c.key)) << c.label;
        EXPECT_EQ(PlayerPrefs::GetString(c.key).size(), c.valueSize) << c.label;
    }
}

}  // namespace
