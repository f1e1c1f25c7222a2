// The kit's test screen, the shipped scene "AdsTest" on the test engine: its start sequence
// against a loopback configuration server, the buttons' requests and callback lines, the live
// panel, and the quit.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/networks/DefaultAds.h"
#include "ads/testscene/AdsTest.h"
#include "ads/testscene/AdsTestPanel.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/PlayerPrefs.h"
#include "engine/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "platform/appmetrica/AppMetrica.h"
#include "support/CountingNew.h"
#include "support/LoopbackServer.h"
#include "support/ScriptedAdSource.h"
#include "support/SdkStandIns.h"

using MobileAdsSDK::AdsTest;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using testing_support::LoopbackServer;
using testing_support::Reply;
using testing_support::ScriptedAdSource;

namespace {

// The start-up test looks for the tracking id in the body of the first analytics hit and for the
// other key in the app-metrics configuration, so both must reach their clients through
// AdsTest::settings.
constexpr const char* kTrackingId = "UA-123456789-1";
constexpr const char* kMetricaKey = "4b8e2f1a-6c3d-4e5f-8a9b-0c1d2e3f4a5b";

void ResetStatics() {
    kit_testing::ResetKitStatics();
    testing_support::ResetAdSdkStandIns();
    platform::appmetrica::AppMetrica::Reset();
    AnalyticsSDK::GoogleAnalytics::ResetState();
    AdsTest::settings = {};
}

// The screen loaded as the first scene. `url` is its test configuration endpoint (none: the kit
// starts without a request, at once); hits go to `collector`'s /collect when one is given.
class Screen {
  public:
    // The reset comes first because it clears AdsTest::settings, which the next line fills.
    // Loading the scene does not yet run its start sequence; that waits for the first Step, so a
    // test can still change preferences or install a factory in between.
    explicit Screen(std::optional<std::string> url, const LoopbackServer* collector = nullptr) {
        ResetStatics();
        AdsTest::settings = {std::move(url), kTrackingId, kMetricaKey};
        // Without a collector the hits go where nobody listens, not to the shipped address.
        AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL =
            collector ? collector->Url("/collect")
                      : "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) +
                            "/collect";
        // Registered before the scene is loaded, so that its components and button methods can be
        // found by then.
        MobileAdsSDK::RegisterAdsTest(t.engine.components(), t.engine.ui().methods());
        // Checked with EXPECT because the fatal assertions return from the function, which
        // GoogleTest does not allow in a constructor.
        const engine::Status loaded = t.engine.LoadFirstScene("AdsTest");
        EXPECT_TRUE(loaded.ok()) << loaded.error();
    }
    // This body runs before the members are destroyed, so the statics are reset while the engine
    // and the loaded scene are still alive. The panel therefore has to cope with a kit that has
    // gone before it.
    ~Screen() {
        ResetStatics();
        AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL = collectUrl_;
    }

    // Goes through the UI system like a real press, so a button that is hidden or covered by the
    // clickable lookup's own rules fails with its name. The fatal assertions leave this helper
    // alone; the calling test carries on.
    void Click(const std::string& name) {
        engine::Object* o = t.engine.ui().FindClickable(name);
        ASSERT_NE(o, nullptr) << name << " is not clickable";
        const engine::Status s = t.engine.ui().Click(*o);
        ASSERT_TRUE(s.ok()) << s.error();
    }
    // Finds inactive objects too. A missing object or text component gives "<no text>", so the
    // comparison in the test fails readably instead of reading through null.
    [[nodiscard]] std::string TextOf(const std::string& name) {
        engine::Object* o = t.engine.world().FindIncludingInactive(name);
        auto* text = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return text ? text->text() : "<no text>";
    }
    [[nodiscard]] static BaseMobileAdsSDKManager& kit() {
        return BaseMobileAdsSDKManager::Instance();
    }
    /// The screen's callback lines since the recorder began.
    [[nodiscard]] std::vector<std::string> CallbackLines() const {
        // Keeps the lines that begin with the error tag and eight equals signs, in the order in
        // which they were logged; other errors of the kit are left out.
        std::vector<std::string> out;
        for (const std::string& line : log.lines) {
            if (line.rfind("[Error] Google: ========", 0) == 0) out.push_back(line);
        }
        return out;
    }

    testing_support::TestEngine t;
    kit_testing::LogRecorder log;

  private:
    // Member initialisers run before the constructor's body, so this holds the address from before
    // the body replaced it, ready for the destructor to put back.
    std::string collectUrl_ = AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL;
};

// Puts scripted sources in place of the shipped networks' adapters.
std::vector<std::shared_ptr<ScriptedAdSource>> UseScriptedSources(
    testing_support::AdJournal& journal, int count) {
    // The count may be 3 at most, the length of types. Source i gets weight i + 1. The sources are
    // shared between the kit's list and the returned vector, so a test can steer them while the
    // kit uses them; the journal is held by pointer and must outlive them.
    std::vector<std::shared_ptr<ScriptedAdSource>> sources;
    const AdvertiserType types[] = {AdvertiserType::Admob, AdvertiserType::Facebook,
                                    AdvertiserType::Vungle};
    // Call this after the Step that starts the kit, so that the networks registered by the
    // start-up are the ones cleared away.
    auto& list = BaseMobileAdsSDKManager::Instance().adsManagers;
    list.clear();
    for (int i = 0; i < count; ++i) {
        sources.push_back(std::make_shared<ScriptedAdSource>(types[i], i + 1, &journal));
        list.push_back(sources.back());
    }
    return sources;
}

// The fixture declares no engine; each test makes its own Screen, and the tests with a table make
// a fresh one for each row.
class AdsTestScreen : public kit_testing::KitTest {};

// The policy is read twice: right after the first frame, when it must be 1, 0 and false, and again
// once the kit is initialised. In the first row the answer sets TIME_ADS to 30 and LEVEL_ADS to 4,
// while DISABLE_BANNER_ADS keeps the screen's "false". A failed fetch leaves all three as the
// screen wrote them.
TEST_F(AdsTestScreen, TheRelaxedPolicyIsWrittenWhileTheFetchIsUnderWayAndTheFetchedKeysWin) {
    struct Case {
        const char* name;
        bool serverUp;
        std::string body;
        int status;
        // "TIME_ADS", "LEVEL_ADS", "DISABLE_BANNER_ADS" once the start has ended
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {"the configuration sets two of them",
         true,
         "DEBUG=true\nTIME_ADS=30\nLEVEL_ADS=4\n",
         200,
         {"30", "4", "false"}},
        {"the configuration sets the third",
         true,
         "DISABLE_BANNER_ADS=true\n",
         200,
         {"1", "0", "true"}},
        {"the server fails", true, "broken", 500, {"1", "0", "false"}},
        {"the server is down", false, "", 0, {"1", "0", "false"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        // The delay of 150 ms keeps the fetch open past the first frame, which gives the test time
        // to see the policy before the answer arrives.
        server.RouteDelayed("/config", std::chrono::milliseconds(150),
                            Reply::Text(c.body, c.status));
        server.Route("/collect", Reply::Text(""));
        const std::string url =
            c.serverUp
                ? server.Url("/config")
                : "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/config";
        Screen s(url, &server);
        // What an earlier configuration left: the screen writes over it.
        engine::PlayerPrefs::SetString("TIME_ADS", "20");
        // Both old values differ from the expected "1" and "false", so finding those after the
        // step proves that the screen wrote them.
        engine::PlayerPrefs::SetString("DISABLE_BANNER_ADS", "true");
        s.t.Step();
        // Reads the preferences anew at each call, so the same lambda serves for the state before
        // and after the fetch.
        auto policy = [] {
            return std::vector<std::string>{engine::PlayerPrefs::GetString("TIME_ADS"),
                                            engine::PlayerPrefs::GetString("LEVEL_ADS"),
                                            engine::PlayerPrefs::GetString("DISABLE_BANNER_ADS")};
        };
        // Fatal, because with the fetch already over the values below would be the final ones and
        // the comparison would mean nothing.
        ASSERT_FALSE(s.kit().isInitialized) << "the fetch is still under way";
        EXPECT_EQ(policy(), (std::vector<std::string>{"1", "0", "false"}));
        // The analytics client and the app-metrics bridge start with it.
        EXPECT_TRUE(AnalyticsSDK::GoogleAnalytics::initialized());
        EXPECT_EQ(platform::appmetrica::AppMetrica::config().apiKey, kMetricaKey);

        // The replies come over a real loopback connection, so the test steps until the kit
        // reports ready instead of counting frames. A failed or refused fetch must end in the
        // initialised state as well.
        ASSERT_TRUE(s.t.StepUntilNetwork([&] { return s.kit().isInitialized; }));
        EXPECT_EQ(policy(), c.after);
        if (c.serverUp) {
            const auto asked = server.RequestsTo("/config");
            // One request exactly, also in the row where the server answers 500: a failure is not
            // tried again before the start goes on.
            ASSERT_EQ(asked.size(), 1u);
            // A prefix test; the fields after "t=11&" are left open.
            EXPECT_EQ(asked[0].query.rfind("p=1&i=com.brisk.carparking&t=11&", 0), 0u)
                << asked[0].query;
        }
        // Only a configuration that turns the kit's logger on shows the callback's line.
        EXPECT_EQ(s.log.Has("[Error] Google: ========InitSDK Callback done============="),
                  c.body.find("DEBUG=true") != std::string::npos);
        ASSERT_TRUE(s.t.StepUntilNetwork([&] { return !server.RequestsTo("/collect").empty(); }))
            << "the analytics client's start event";
        EXPECT_NE(server.RequestsTo("/collect")[0].body.find("tid=UA-123456789-1"),
                  std::string::npos);
    }
}

TEST_F(AdsTestScreen, EachButtonMakesItsRequestAndLogsItsCallbacks) {
    struct Case {
        const char* button;
        bool loaded;
        std::vector<std::string> lines;
    };
    const std::string g = "[Error] Google: ";
    // The two reward buttons differ in wording and in order. The plain one logs its close line
    // without a colon. The next one logs success before close when a video was shown, but close
    // before success when none was loaded, with an empty type and the amount 0.
    const Case cases[] = {
        {"ButtonShowInter", true, {g + "======== Inter Ads Close callback True============="}},
        {"ButtonShowInter", false, {g + "======== Inter Ads Close callback False============="}},
        {"ButtonNextInter", true, {g + "======== Inter Ads Close callback True============="}},
        // No reward callback: the close line alone, even for an earned reward.
        {"ButtonShowReward", true, {g + "======== Reward Ads Close callback True============="}},
        {"ButtonShowReward", false, {g + "======== Reward Ads Close callback False============="}},
        {"ButtonNextReward",
         true,
         {g + "======== Reward Ads success: True  |type coins  |amount 2.5=============",
          g + "======== Reward Ads Close callback: True============="}},
        {"ButtonNextReward",
         false,
         {g + "======== Reward Ads Close callback: False=============",
          g + "======== Reward Ads success: False  |type   |amount 0============="}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + (c.loaded ? " loaded" : " none loaded"));
        Screen s(std::nullopt);
        s.t.Step();
        // These callback lines need the kit's logger, and without a configuration endpoint nothing
        // has fetched a setting to turn it on.
        BaseMobileAdsSDKManager::loggerEnabled = true;
        testing_support::AdJournal journal;
        auto sources = UseScriptedSources(journal, 1);
        ScriptedAdSource& admob = *sources[0];
        admob.interLoaded = admob.rewardLoaded = c.loaded;
        admob.rewardAmount = 2.5f;
        s.Click(c.button);
        // The scripted source leaves a shown ad open until told to close it. In the rows with
        // nothing loaded no ad is pending, so the lines expected there must already come from the
        // click.
        if (admob.HasPendingInter()) admob.CloseInter();
        if (admob.HasPendingReward()) admob.CloseReward();
        EXPECT_EQ(s.CallbackLines(), c.lines);
    }
}

// The plain buttons send the event "show", which neither list contains, so both report False with
// ads ready. The next buttons reach the same source and succeed.
TEST_F(AdsTestScreen, TheEventButtonsPassTheirEventThroughTheAllowListsAndTheNextOnesSkipThem) {
    Screen s(std::nullopt);
    s.t.Step();
    BaseMobileAdsSDKManager::loggerEnabled = true;
    // Lists that take only the game's events: "show" is refused.
    engine::PlayerPrefs::SetString("EVA_INTER", "win,lose");
    // Interstitials and rewarded videos have separate lists, so both must be set for both plain
    // buttons to be refused.
    engine::PlayerPrefs::SetString("EVA_REWARD", "skip");
    testing_support::AdJournal journal;
    auto sources = UseScriptedSources(journal, 1);
    // With both formats loaded, a False in the lines below can come from the event lists and not
    // from a lack of ads.
    sources[0]->interLoaded = sources[0]->rewardLoaded = true;
    // The callbacks then run during the click itself, which keeps the logged lines in the order of
    // the buttons.
    sources[0]->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    for (const char* button :
         {"ButtonShowInter", "ButtonShowReward", "ButtonNextInter", "ButtonNextReward"}) {
        s.Click(button);
    }
    const std::string g = "[Error] Google: ";
    EXPECT_EQ(s.CallbackLines(),
              (std::vector<std::string>{
                  g + "======== Inter Ads Close callback False=============",
                  g + "======== Reward Ads Close callback False=============",
                  g + "======== Inter Ads Close callback True=============",
                  g + "======== Reward Ads success: True  |type coins  |amount 1=============",
                  g + "======== Reward Ads Close callback: True============="}));
}

TEST_F(AdsTestScreen, TheNextButtonsRotateOverTheLoadedSourcesAndTheBannerButtonsShowAndHide) {
    Screen s(std::nullopt);
    s.t.Step();
    testing_support::AdJournal journal;
    auto sources = UseScriptedSources(journal, 3);
    for (auto& source : sources) {
        source->interLoaded = source->rewardLoaded = source->bannerLoaded = true;
        source->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    }
    sources[1]->interLoaded = sources[1]->bannerLoaded = false;  // Facebook has only a video

    // Gives the running total for each source, not the last click's result. Going from {1, 0, 0}
    // to {1, 0, 1} means that the second click was served by the third source.
    auto showsOf = [&](ScriptedAdSource::Call call) {
        std::vector<int> counts;
        for (auto& source : sources)
            counts.push_back(source->Count(call));
        return counts;
    };
    using Call = ScriptedAdSource::Call;
    std::vector<std::vector<int>> inters;
    for (int i = 0; i < 4; ++i) {
        s.Click("ButtonNextInter");
        inters.push_back(showsOf(Call::ShowInter));
        // A shown ad is used up; the networks load the next.
        sources[0]->interLoaded = sources[2]->interLoaded = true;
        s.t.StepSeconds(1.1);  // the screen's gap of 1 s between interstitials
    }
    EXPECT_EQ(inters, (std::vector<std::vector<int>>{{1, 0, 0}, {1, 0, 1}, {2, 0, 1}, {2, 0, 2}}))
        << "Admob, Vungle, Admob, Vungle: Facebook has none loaded";
    // The plain button takes the first loaded in order every time.
    s.Click("ButtonShowInter");
    // The totals go from {2, 0, 2} to {3, 0, 2}: the first source serves the plain request.
    EXPECT_EQ(showsOf(Call::ShowInter), (std::vector<int>{3, 0, 2}));

    // No time passes between these clicks, so the gap applied to interstitials does not hold back
    // videos. All three sources have one loaded, and each is used once.
    for (int i = 0; i < 3; ++i) {
        s.Click("ButtonNextReward");
        for (auto& source : sources)
            source->rewardLoaded = true;
    }
    EXPECT_EQ(showsOf(Call::ShowReward), (std::vector<int>{1, 1, 1}));

    // Joins the indexes of the sources whose banner is visible: "0" is the first source alone,
    // "02" would be two banners at once, and an empty string is none.
    auto bannerShown = [&] {
        std::string shown;
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (sources[i]->bannerVisible()) shown += std::to_string(i);
        return shown;
    };
    std::vector<std::string> banners;
    // The rotation goes from source 0 past the unloaded 1 to 2, and the third press wraps round to
    // 0. Each press must also hide the banner shown before it.
    for (const char* button : {"ButtonNextBanner", "ButtonNextBanner", "ButtonNextBanner",
                               "ButtonShowBanner", "ButtonHideBanner"}) {
        s.Click(button);
        banners.push_back(bannerShown());
    }
    EXPECT_EQ(banners, (std::vector<std::string>{"0", "2", "0", "0", ""}))
        << "one banner at a time, the next loaded one past Facebook, the first for the plain "
           "button, none once hidden";
}

TEST_F(AdsTestScreen, ThePanelShowsEachSourceAndTheLastOutcomesAndLeavesTheKitsListenersAsFound) {
    Screen s(std::nullopt);
    // The house ads, as the program installs them: listed after the networks.
    BaseMobileAdsSDKManager::SetDefaultAdsFactory([](BaseMobileAdsSDKManager& kit) {
        return std::make_shared<MobileAdsSDK::DefaultAds>(kit);
    });
    s.t.Step();
    testing_support::AdJournal journal;
    auto sources = UseScriptedSources(journal, 2);
    sources[0]->interLoaded = true;
    sources[0]->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    sources[1]->rewardLoaded = sources[1]->bannerLoaded = true;
    // The texts are refreshed in a frame, so the swapped sources appear after one more step.
    s.t.Step();
    // The columns are separate texts that share one row order, so the second entry of each belongs
    // to Facebook and the last to the house ads, with weight 0 and nothing ready.
    EXPECT_EQ(s.TextOf("Networks"), "NETWORK\nAdmob\nFacebook\nHouse ads");
    EXPECT_EQ(s.TextOf("Weights"), "WEIGHT\n1\n2\n0");
    EXPECT_EQ(s.TextOf("Banners"), "BANNER\n-\nready\n-");
    EXPECT_EQ(s.TextOf("Inters"), "INTER\nready\n-\n-");
    EXPECT_EQ(s.TextOf("Rewards"), "REWARD\n-\nready\n-");
    EXPECT_EQ(s.TextOf("Outcomes"), "LAST OUTCOMES\n(none yet)");
    // The first 44 characters end with the bar after "test ads on"; what follows it on the status
    // line is left open.
    EXPECT_EQ(s.TextOf("Status").substr(0, 44), "Kit started | OrderMediation | test ads on |");

    s.Click("ButtonShowInter");
    // Takes away the one loaded video, so that the next click produces a failed outcome.
    sources[1]->rewardLoaded = false;
    s.Click("ButtonShowReward");
    s.t.Step();
    // The total counts the sources in the list, not those with an ad: it is 2 although no video is
    // loaded. The newest outcome stands on top.
    EXPECT_EQ(s.TextOf("Outcomes"),
              "LAST OUTCOMES\n#2 FailedReward  TotalRewardAds: 2\n"
              "#1 SuccessInter  TotalInterAds: 2 - AdsType: Admob");
    EXPECT_EQ(s.TextOf("Inters"), "INTER\n-\n-\n-") << "the shown interstitial is used up";

    // Eight at the most, the newest first.
    for (int i = 0; i < 10; ++i)
        s.Click("ButtonShowReward");
    s.t.Step();
    auto* panel = s.t.engine.world().FindObjectOfType<MobileAdsSDK::AdsTestPanel>();
    ASSERT_NE(panel, nullptr);
    // Two outcomes from before and ten more make twelve, and the panel keeps numbers 12 down to 5,
    // which is eight. The ten clicks share one frame, so the panel must record each report as it
    // comes and not once per frame.
    ASSERT_EQ(panel->heard().size(), MobileAdsSDK::AdsTestPanel::kOutcomesShown);
    EXPECT_EQ(panel->heard().front().number, 12);
    EXPECT_EQ(panel->heard().back().number, 5);

    // The kit outlives the screen; the panel's listener goes with the screen.
    const std::size_t listeners = s.kit().analyticListeners.size();
    s.t.engine.scenes().Register("Empty", [](engine::World&) { return engine::Status::Ok(); });
    ASSERT_TRUE(s.t.engine.scenes().LoadScene("Empty").ok());
    s.t.Step();
    EXPECT_EQ(s.kit().analyticListeners.size(), listeners - 1);
    // If the listener had stayed behind, this report would call into a destroyed panel.
    s.kit().ShowRewardedVideo(nullptr, nullptr);  // a report now reaches no panel
}

TEST_F(AdsTestScreen, LoadedAgainTheScreenKeepsTheKitAndOneListenerAndGoesWithTheEngine) {
    // Held by pointer so that the test can destroy the screen itself and check the kit's state
    // afterwards.
    auto s = std::make_unique<Screen>(std::nullopt);
    s->t.Step();
    BaseMobileAdsSDKManager* kit = &s->kit();
    const std::size_t listeners = kit->analyticListeners.size();
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(s->t.engine.scenes().LoadScene("AdsTest").ok());
        s->t.Steps(2);  // the load at the end of a frame, the new screen's start in the next
    }
    EXPECT_EQ(&s->kit(), kit) << "the kit starts once per process";
    // Each reload must remove the old panel's listener and add the new one's, which leaves the
    // count where it was.
    EXPECT_EQ(kit->analyticListeners.size(), listeners);
    // With no source left the request must fail, and the outcome reports a total of 0.
    kit->adsManagers.clear();
    s->Click("ButtonShowReward");
    s->t.Step();
    // The numbering starts again at 1, because the panel of the last load has its own history.
    EXPECT_EQ(s->TextOf("Outcomes"), "LAST OUTCOMES\n#1 FailedReward  TotalRewardAds: 0")
        << "heard once, by the screen loaded last";

    // The engine goes with the screen still up: the panel lets go of the kit, and no kit is
    // made on the way out.
    s.reset();
    // Looks at the pointer itself, since Instance() returns a reference and could not report that
    // there is no kit.
    EXPECT_EQ(BaseMobileAdsSDKManager::instance, nullptr);
}

TEST_F(AdsTestScreen, ThePanelAllocatesNothingInAFrameInWhichNothingChanges) {
    Screen s(std::nullopt);
    s.t.Step();
    // Sources without a journal: they answer the panel's questions without recording them.
    std::vector<std::shared_ptr<ScriptedAdSource>> sources;
    auto& list = s.kit().adsManagers;
    list.clear();
    for (const AdvertiserType type :
         {AdvertiserType::Admob, AdvertiserType::Facebook, AdvertiserType::Vungle}) {
        // All three have the same weight, so their rows follow the order in which they were added
        // to the list.
        sources.push_back(std::make_shared<ScriptedAdSource>(type, 1));
        list.push_back(sources.back());
    }
    sources[0]->interLoaded = sources[2]->rewardLoaded = true;
    sources[0]->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    // The two clicks give the panel outcomes to show, so the frames measured below run with its
    // texts filled.
    s.Click("ButtonShowInter");
    s.Click("ButtonShowReward");
    s.t.StepSeconds(2);  // the start-up work ends; the texts reach their sizes
    // Guards the measurement: an empty panel could pass it without having anything to compare or
    // draw.
    ASSERT_EQ(s.TextOf("Networks"), "NETWORK\nAdmob\nFacebook\nVungle");
    ASSERT_EQ(s.TextOf("Outcomes").substr(0, 30), "LAST OUTCOMES\n#2 SuccessReward");

    // Only the frames may stand between Start and Stop. A helper such as TextOf returns a string
    // and could add allocations of its own to the count.
    testing_support::CountingNew::Start();
    s.t.Steps(60);
    EXPECT_EQ(testing_support::CountingNew::Stop(), 0) << "allocations in 60 frames";
}

TEST_F(AdsTestScreen, QuitEndsTheApplicationThroughItsQuitNotification) {
    LoopbackServer server;
    server.Route("/collect", Reply::Text(""));
    Screen s(std::nullopt, &server);
    s.t.Step();
    bool notified = false;
    // Added before the click, so the handler is in place when the application ends. It captures
    // notified by reference, which lives until the end of the test.
    s.t.engine.application().AddQuitHandler([&] { notified = true; });
    s.Click("ButtonQuit");
    // The press only asks for the quit; the following frame carries it out.
    s.t.Step();
    EXPECT_TRUE(s.t.engine.finished());
    EXPECT_TRUE(notified);
    // The analytics client heard it too: its end event leaves with the last frame, as the
    // program lets it before it ends.
    auto ended = [&] {
        // Searches all hits, because the client's start event reaches the same address before the
        // end event does.
        for (const auto& hit : server.RequestsTo("/collect"))
            if (hit.body.find("sc=end") != std::string::npos) return true;
        return false;
    };
    // The engine has finished, so the web part is driven directly to let the last hit leave. With
    // waits of 20 ms the loop gives up after about 5 seconds, and it stops as soon as the end
    // event has arrived.
    for (int i = 0; i < 250 && !ended(); ++i) {
        s.t.engine.web().WaitForActivity(std::chrono::milliseconds(20));
        s.t.engine.web().BeginFrame();
    }
    EXPECT_TRUE(ended());
}

}  // namespace

namespace {

TEST_F(AdsTestScreen, ThePrivacyLinesShowTheConsentAndSumThePaidEventsPerNetwork) {
    Screen s(std::nullopt);
    s.t.Step();
    // Compares the first 40 characters, up to "tcf=", and leaves the value after it open.
    EXPECT_EQ(s.TextOf("Consent").substr(0, 40), "Consent: gdpr=Unknown consent=Unset tcf=");
    EXPECT_EQ(s.TextOf("Revenue"), "Revenue: none yet");

    MobileAdsSDK::ConsentState refused;
    refused.gdprApplies = MobileAdsSDK::GdprApplies::Yes;
    refused.gdprConsent = MobileAdsSDK::GDPRConsent::Deny;
    // The consent is changed after the start, and the panel must show it from the next frame on
    // without a restart.
    BaseMobileAdsSDKManager::SetConsent(refused);
    s.t.Step();
    EXPECT_EQ(s.TextOf("Consent").substr(0, 34), "Consent: gdpr=Yes consent=Deny tcf");

    // A scripted source that also puts a price on its ads. The ad type is ignored, so each format
    // earns the same amount.
    struct Priced : ScriptedAdSource {
        using ScriptedAdSource::ScriptedAdSource;
        std::optional<MobileAdsSDK::AdImpressionValue> ImpressionValue(
            MobileAdsSDK::SupportedAdTypes) override {
            // The value is in millionths of the currency: 1500 is $0.0015, and the two shows below
            // add up to 3000, displayed as $0.0030.
            return MobileAdsSDK::AdImpressionValue{"unit", 1500, "USD",
                                                   MobileAdsSDK::RevenuePrecision::Estimated};
        }
    };
    auto& list = s.kit().adsManagers;
    list.clear();
    auto admob = std::make_shared<Priced>(AdvertiserType::Admob, 1);
    admob->onShow = ScriptedAdSource::OnShow::CloseAtOnce;
    list.push_back(admob);
    for (int i = 0; i < 2; ++i) {
        // Set again in each round, because showing the interstitial uses it up.
        admob->interLoaded = true;
        s.Click("ButtonShowInter");
        s.t.StepSeconds(1.1);  // past the screen's one-second gap
    }
    // The number in brackets counts the paid events, and the amount is their sum for that network.
    EXPECT_EQ(s.TextOf("Revenue"), "Revenue:  Admob $0.0030 (2)");
}

}  // namespace
