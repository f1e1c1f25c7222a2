// The facade's policies against scripted sources: the interstitial gates (allow list, removed
// ads, level, gap), house ads by count, the order and weighted selectors, rewarded videos,
// banners, the editor short-cuts and the outcome reports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KitFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/KitRandom.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "support/ScriptedAdSource.h"

using engine::PlayerPrefs;
using MobileAdsSDK::AdsEventHandler;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::MediationMode;
using MobileAdsSDK::RewardEventHandler;
using MobileAdsSDK::StorePref;
using testing_support::AdJournal;
using testing_support::OnDevice;
using testing_support::ScriptedAdSource;
using testing_support::TestEngine;
using Call = ScriptedAdSource::Call;
using OnShow = ScriptedAdSource::OnShow;

namespace {

// A kit started on `device` (no configuration request), with the logger on and no sources.
struct StartedKit {
    // Members are built in the order of their declaration, so the engine in t exists before
    // Instance() is called for kit. Tests build a new StartedKit for each case in their loops, so
    // that one case does not start from the sources and counters of the last.
    explicit StartedKit(const std::string& device = "android-phone")
        : t(OnDevice(device)), kit(BaseMobileAdsSDKManager::Instance()) {
        // This has to come before the mediation mode is set, because a kit that has not started
        // has no settings to change.
        BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, true);
        kit.adSettings->mediationMode = MediationMode::OrderMediation;
        // With a gap of 0 a test can ask for several interstitials without moving the clock. Tests
        // of the gap set their own value afterwards.
        StorePref::SetTimeShowAds(0);
    }
    // A registered source; its shows close at once unless the test says otherwise.
    std::shared_ptr<ScriptedAdSource> Add(AdvertiserType type, int weight = 1) {
        // All sources write to the same journal, which is what lets a test check the order of
        // calls across different sources.
        auto source = std::make_shared<ScriptedAdSource>(type, weight, &journal);
        source->onShow = OnShow::CloseAtOnce;
        // The position in this list is the index that the order and rotation selectors walk and
        // that the log lines print. The order of the Add calls in a test therefore decides which
        // source comes first.
        kit.adsManagers.push_back(source);
        return source;
    }
    // House ads go into defaultAds and not into the list of networks, so the selectors do not meet
    // them as candidates. The returned pointer lets the test set what is loaded and count the
    // shows.
    std::shared_ptr<ScriptedAdSource> AddHouseAds() {
        auto house = std::make_shared<ScriptedAdSource>(AdvertiserType::Unknow, 0, &journal);
        house->onShow = OnShow::CloseAtOnce;
        kit.defaultAds = house;
        return house;
    }

    // The order of these three matters: the engine is built first and destroyed last.
    TestEngine t;
    BaseMobileAdsSDKManager& kit;
    AdJournal journal;
};

// What the callbacks of the requests said, in order: "close True", "reward False '' 0".
struct Outcomes {
    // Both handlers append to the same vector, so a test sees whether the close or the reward came
    // first. They hold a pointer to this object, which has to outlive the requests they are given
    // to.
    AdsEventHandler Close() {
        return [this](bool success) { events.push_back(std::string("close ") + Bool(success)); };
    }
    RewardEventHandler Reward() {
        return [this](bool success, const std::string& type, float amount) {
            // The amount is cut to a whole number to keep the text short: true, "coins" and 1.0
            // give "reward True 'coins' 1".
            events.push_back(std::string("reward ") + Bool(success) + " '" + type + "' " +
                             std::to_string(static_cast<int>(amount)));
        };
    }
    static const char* Bool(bool b) { return b ? "True" : "False"; }
    std::vector<std::string> events;
};

// Writes each report as "action | message" into a vector that the test owns and that has to
// outlive the last report. The optional name goes in front, so several recorders can share one
// vector and still be told apart.
struct ReportRecorder : MobileAdsSDK::IAnalyticListener {
    explicit ReportRecorder(std::vector<std::string>* sink, std::string name = "")
        : sink(sink), name(std::move(name)) {}
    void LogEvent(const std::string& action, const std::string& message) override {
        sink->push_back(name + action + " | " + message);
    }
    std::vector<std::string>* sink;
    std::string name;
};

// Which source served each of `count` interstitials, as "A" / "B" / "-" (none).
std::string ServeInterstitials(StartedKit& k,
                               const std::vector<std::shared_ptr<ScriptedAdSource>>& sources,
                               const std::vector<bool>& loaded, int count, bool isNext) {
    std::string served;
    for (int i = 0; i < count; ++i) {
        // The sources do not say who served, so the show counts are noted before the request and
        // compared after it. The one whose count rose gives the letter: index 0 is 'A', index 1 is
        // 'B'.
        std::vector<int> before;
        for (std::size_t s = 0; s < sources.size(); ++s) {
            // The loaded state is set again before every request, because showing an interstitial
            // uses up the loaded one.
            sources[s]->interLoaded = loaded[s];
            before.push_back(sources[s]->Count(Call::ShowInter));
        }
        k.kit.ShowInterstitial(nullptr, isNext);
        char who = '-';
        for (std::size_t s = 0; s < sources.size(); ++s)
            if (sources[s]->Count(Call::ShowInter) > before[s]) who = static_cast<char>('A' + s);
        served += who;
    }
    return served;
}

// Takes the reset of the kit's statics before and after every test from KitTest. Tests here may
// therefore change the logger, the seed or the timeout without putting them back.
class Policies : public kit_testing::KitTest {};

// --- Interstitial gates -----------------------------------------------------------------------

TEST_F(Policies, TheGapSinceTheLastNetworkInterstitialHoldsBackEarlierRequests) {
    struct Case {
        double after;  // seconds since the last network interstitial
        bool served;
    };
    // The gap is inclusive: with 20 seconds set, 19.9 is refused and exactly 20 is served.
    for (const Case c :
         {Case{25, true}, Case{61, true}, Case{10, false}, Case{19.9, false}, Case{20, true}}) {
        SCOPED_TRACE(c.after);
        StartedKit k;
        auto admob = k.Add(AdvertiserType::Admob);
        // Replaces the gap of 0 that StartedKit sets, without which no request would be held back.
        StorePref::SetTimeShowAds(20);
        admob->interLoaded = true;
        Outcomes first;
        k.kit.ShowInterstitial(first.Close());  // the first of a process is never held back
        EXPECT_EQ(first.events, std::vector<std::string>{"close True"});

        // The first show used up the ad. Without loading it again, the second request would fail
        // for want of an ad and say nothing about the gap.
        admob->interLoaded = true;
        k.t.clock->Advance(c.after);
        kit_testing::LogRecorder log;
        Outcomes second;
        k.kit.ShowInterstitial(second.Close());
        // The count includes the first show, so a refused second request leaves it at 1 and a
        // served one makes it 2.
        EXPECT_EQ(admob->Count(Call::ShowInter), c.served ? 2 : 1);
        EXPECT_EQ(second.events, std::vector<std::string>{c.served ? "close True" : "close False"});
        if (c.after == 10) {
            EXPECT_TRUE(log.Has(
                "[Info] Google: AdsManager can't show. Time: 10. Ads will show after: 20 seconds"));
        }
    }
}

TEST_F(Policies, HouseAdsComeEveryDftAdsCountNetworkInterstitialsAndDoNotStartTheGap) {
    StartedKit k;
    auto admob = k.Add(AdvertiserType::Admob);
    auto house = k.AddHouseAds();
    // The setting is stored as text. With "3", three network interstitials go by and the fourth
    // request gets the house ad.
    PlayerPrefs::SetString(StorePref::DFT_ADS_CFG, "3");
    std::string served;
    auto request = [&](bool houseLoaded) {
        admob->interLoaded = true;
        house->interLoaded = houseLoaded;
        // Both counts are taken before the request, and the one that has risen afterwards names
        // the server: N for the network, H for the house ad, '-' when the request was refused.
        const int n = admob->Count(Call::ShowInter), h = house->Count(Call::ShowInter);
        k.kit.ShowInterstitial(nullptr);
        served += admob->Count(Call::ShowInter) > n   ? 'N'
                  : house->Count(Call::ShowInter) > h ? 'H'
                                                      : '-';
    };
    // Eight requests make two full rounds of three network ads and one house ad, which shows that
    // the count starts again after a house ad.
    for (int i = 0; i < 8; ++i)
        request(true);
    EXPECT_EQ(served, "NNNHNNNH");

    // Not loaded when due: a network serves, and the house ad comes at the first request at
    // which it is loaded.
    served.clear();
    for (int i = 0; i < 3; ++i)
        request(true);
    // Three network ads have gone by, so a house ad is due but not loaded. It stays due while the
    // network serves this request and the next, and comes as soon as it is loaded.
    request(false);
    request(false);
    request(true);
    EXPECT_EQ(served, "NNNNNH");

    // House ads leave the gap alone: with a gap of 20 s and no time passing, the house ad
    // just shown does not hold back the next request, while a network one does.
    StorePref::SetTimeShowAds(20);
    // The network interstitials above left their time here. With the clock standing still, that
    // would hold back the very first request under the new gap, so it is cleared.
    k.kit.lastInterstitialTicks = 0;
    // Sets the count to the configured 3, which makes a house ad due at once without three more
    // network shows.
    k.kit.networkInterCount = 3;
    served.clear();
    request(true);  // house, by count
    request(true);  // network: no gap was started
    request(true);  // refused: the gap of the network one
    // A house ad that is due waits for the gap all the same.
    k.kit.networkInterCount = 3;
    request(true);  // refused: still inside the gap
    // Moves the clock by exactly the gap, which is enough to let the waiting house ad through.
    k.t.clock->Advance(20);
    request(true);  // house, by count
    EXPECT_EQ(served, "HN--H");
}

TEST_F(Policies, WithHighLevelHouseAdsEveryRequestShowsTheHouseAdAndTheGapNeverStarts) {
    StartedKit k;
    auto admob = k.Add(AdvertiserType::Admob);
    auto house = k.AddHouseAds();
    PlayerPrefs::SetString(StorePref::DFT_ADS_HIGHLV_CFG, "true");
    // The gap is 20 seconds and the clock stands still in the loop, so the five requests can all
    // succeed only if a house ad does not start the gap.
    StorePref::SetTimeShowAds(20);
    Outcomes o;
    for (int i = 0; i < 5; ++i) {
        admob->interLoaded = house->interLoaded = true;
        k.kit.ShowInterstitial(o.Close());
    }
    EXPECT_EQ(house->Count(Call::ShowInter), 5);
    EXPECT_EQ(admob->Count(Call::ShowInter), 0);
    // Zero stands for no network interstitial so far. A house ad that wrote its time here would
    // have held back the request after it.
    EXPECT_EQ(k.kit.lastInterstitialTicks, 0);
    EXPECT_EQ(o.events.size(), 5u);
    EXPECT_TRUE(k.kit.InterstitialIsReady());
    admob->interLoaded = house->interLoaded = false;
    EXPECT_FALSE(k.kit.InterstitialIsReady());

    // Only a request that passes the gap gets the house ad: inside the gap of a network
    // interstitial it is refused as well.
    k.kit.lastInterstitialTicks = k.t.clock->LocalTicks();
    k.t.clock->Advance(5);
    house->interLoaded = true;
    o.events.clear();
    k.kit.ShowInterstitial(o.Close());
    // The count is still the 5 from the loop: after 5 of the 20 seconds, the loaded house ad was
    // not shown.
    EXPECT_EQ(house->Count(Call::ShowInter), 5);
    EXPECT_EQ(o.events, std::vector<std::string>{"close False"});

    // With no network ad loaded, a loaded house ad makes the kit ready only with the switch on.
    admob->interLoaded = false;
    house->interLoaded = true;
    EXPECT_TRUE(k.kit.InterstitialIsReady());
    // Nothing but the switch changes between the two checks, so the loaded house ad counts towards
    // readiness only because of it.
    PlayerPrefs::SetString(StorePref::DFT_ADS_HIGHLV_CFG, "false");
    EXPECT_FALSE(k.kit.InterstitialIsReady());
}

TEST_F(Policies, TheLevelGateUsesTheKitsOwnLevelCounter) {
    struct Case {
        std::optional<int> levelAds, currentLevel;
        bool served;
        const char* line;  // the error line, when refused
    };
    // A level that was never stored reads as 0. That fails a needed level of 5, but meets a needed
    // level of 0 or -3. Reaching the level exactly is enough, as 5 against 5 shows.
    const std::vector<Case> cases = {
        {5, std::nullopt, false, "======== Need level 5 to show ads, current level: 0 ======"},
        {5, 4, false, "======== Need level 5 to show ads, current level: 4 ======"},
        {5, 5, true, nullptr},
        {5, 9, true, nullptr},
        {0, std::nullopt, true, nullptr},
        {-3, std::nullopt, true, nullptr},
    };
    for (const Case& c : cases) {
        StartedKit k;
        auto admob = k.Add(AdvertiserType::Admob);
        // Both formats are loaded, so a refusal can come only from the level gate.
        admob->interLoaded = admob->bannerLoaded = true;
        // An empty optional leaves the setting unwritten, which tests the value the kit assumes by
        // itself and not a stored 0.
        if (c.levelAds) StorePref::SetLevelShowAds(*c.levelAds);
        if (c.currentLevel) StorePref::SetCurrentLevel(*c.currentLevel);
        kit_testing::LogRecorder log;
        Outcomes o;
        k.kit.ShowInterstitial(o.Close());
        k.kit.ShowBanner();
        // The query, the interstitial and the banner have to agree, since a game may ask
        // CanShowAds before it makes a request.
        EXPECT_EQ(k.kit.CanShowAds(), c.served);
        EXPECT_EQ(o.events, std::vector<std::string>{c.served ? "close True" : "close False"});
        EXPECT_EQ(admob->bannerVisible(), c.served);
        if (c.line) {
            EXPECT_TRUE(log.Has(std::string("[Error] Google: ") + c.line));
        }
    }
}

TEST_F(Policies, EventAllowListsDecideWhichGameEventsMayShowAds) {
    struct Case {
        const char* interList;
        const char* rewardList;
        std::optional<std::string> event;
        bool served;
    };
    // The lists are split at commas and compared without regard to case, so "LOSE" passes
    // "win,lose". The word "all" lets every event through.
    const std::vector<Case> cases = {
        {"win", "win", "lose", false},          {"win", "win", "win", true},
        {"win,lose", "win,lose", "LOSE", true}, {"all", "all", "anything", true},
        {"win", "win", std::nullopt, true},  // no event name: no list applies
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event.value_or("(none)"));
        StartedKit k;
        auto admob = k.Add(AdvertiserType::Admob);
        admob->interLoaded = admob->rewardLoaded = true;
        StorePref::SetEventInterAccepts(c.interList);
        StorePref::SetEventRewardAccepts(c.rewardList);
        Outcomes inter, reward;
        k.kit.ActionInter(c.event, inter.Close());
        k.kit.ActionReward(c.event, reward.Close(), reward.Reward());
        EXPECT_EQ(admob->Count(Call::ShowInter), c.served ? 1 : 0);
        EXPECT_EQ(admob->Count(Call::ShowReward), c.served ? 1 : 0);
        EXPECT_EQ(inter.events, std::vector<std::string>{c.served ? "close True" : "close False"});
        // The order of the callbacks depends on the outcome: a served video rewards and then
        // closes, while a refused one closes and then fails the reward.
        const std::vector<std::string> rewardEvents =
            c.served ? std::vector<std::string>{"reward True 'coins' 1", "close True"}
                     : std::vector<std::string>{"close False", "reward False '' 0"};
        EXPECT_EQ(reward.events, rewardEvents);
    }
}

TEST_F(Policies, BeforeTheKitHasStartedEveryRequestFailsAtOnce) {
    // StartedKit is left out on purpose, because it would start the kit. The engine alone is
    // enough to get the instance.
    TestEngine t;
    BaseMobileAdsSDKManager& kit = BaseMobileAdsSDKManager::Instance();
    // InitSDK would normally switch the logger on. Here it has to be done by hand, or the error
    // line checked below would not be written.
    BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    Outcomes inter, reward;
    kit.ShowInterstitial(inter.Close());
    kit.ActionInter("win", inter.Close());
    kit.ShowRewardedVideo(reward.Close(), reward.Reward());
    kit.ShowBanner();
    kit.HideBanner();
    EXPECT_EQ(inter.events, (std::vector<std::string>{"close False", "close False"}));
    EXPECT_EQ(reward.events, (std::vector<std::string>{"close False", "reward False '' 0"}));
    EXPECT_FALSE(kit.InterstitialIsReady());
    EXPECT_FALSE(kit.RewardVideoIsReady());
    EXPECT_FALSE(kit.BannerIsReady());
    EXPECT_TRUE(log.Has("[Error] Google: ======== AdsManager List is empty  ======"));

    // A source registered before the start has no settings to be served under: it is
    // neither shown nor hidden, and nothing is reported.
    std::vector<std::string> reports;
    kit.addAnalyticListener(std::make_shared<ReportRecorder>(&reports));
    // All three formats are loaded, so what keeps this source from being used is the missing start
    // and not a missing ad.
    auto admob = std::make_shared<ScriptedAdSource>(AdvertiserType::Admob, 1);
    admob->interLoaded = admob->rewardLoaded = admob->bannerLoaded = true;
    kit.adsManagers.push_back(admob);
    inter.events.clear();
    reward.events.clear();
    kit.ShowInterstitial(inter.Close());
    kit.ShowRewardedVideo(reward.Close(), reward.Reward());
    kit.ActionReward("show", reward.Close(), reward.Reward());
    kit.ShowBanner();
    kit.HideBanner();
    EXPECT_EQ(inter.events, std::vector<std::string>{"close False"});
    // Two rewarded requests were made, one direct and one through ActionReward, and each has to
    // answer both of its callbacks.
    EXPECT_EQ(reward.events, (std::vector<std::string>{"close False", "reward False '' 0",
                                                       "close False", "reward False '' 0"}));
    for (Call call : {Call::ShowInter, Call::ShowReward, Call::ShowBanner, Call::HideBanner})
        EXPECT_EQ(admob->Count(call), 0) << static_cast<int>(call);
    EXPECT_TRUE(reports.empty());
}

// --- Selection --------------------------------------------------------------------------------

TEST_F(Policies, OrderMediationServesTheFirstLoadedOrRotatesWithIsNext) {
    struct Case {
        std::vector<bool> loaded;
        bool isNext;
        const char* served;
    };
    // The letters are the sources in list order. With A and B loaded, rotation gives A, then B.
    // The third request finds nothing loaded after B and stays with it, and the fourth starts over
    // at A, hence "ABBABBA". Without isNext the first loaded source serves every time.
    const std::vector<Case> cases = {
        {{true, true, true}, true, "ABCABCA"}, {{true, true, false}, true, "ABBABBA"},
        {{false, true, true}, true, "BCBCBC"},  // cursor walks 1,2 then wraps
        {{false, false, true}, true, "CCC"},   {{false, false, false}, true, "---"},
        {{true, true, true}, false, "AAAA"},   {{false, true, true}, false, "BBB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.served);
        StartedKit k;
        const std::vector<std::shared_ptr<ScriptedAdSource>> sources = {
            k.Add(AdvertiserType::Admob), k.Add(AdvertiserType::Facebook),
            k.Add(AdvertiserType::Vungle)};
        // The expected text has one letter per request, so its length is also the number of
        // requests to make.
        const int count = static_cast<int>(std::string(c.served).size());
        EXPECT_EQ(ServeInterstitials(k, sources, c.loaded, count, c.isNext), c.served);
    }
}

TEST_F(Policies, TheRotationKeepsACursorPerFormat) {
    StartedKit k;
    auto a = k.Add(AdvertiserType::Admob);
    auto b = k.Add(AdvertiserType::Facebook);
    auto c = k.Add(AdvertiserType::Vungle);
    for (auto& s : {a, b, c})
        s->bannerLoaded = true;
    std::string banners;
    // Reading the first visible banner is enough to tell who served, because showing a banner
    // hides those of all sources first.
    auto banner = [&] {
        k.kit.ShowBanner(true);
        banners += a->bannerVisible()   ? 'A'
                   : b->bannerVisible() ? 'B'
                   : c->bannerVisible() ? 'C'
                                        : '-';
    };
    banner();
    banner();
    // Interstitials start their own rotation from the front.
    EXPECT_EQ(ServeInterstitials(k, {a, b, c}, {true, true, true}, 1, true), "A");
    // The interstitial in between did not move the banner rotation, so this one goes on from B to
    // C.
    banner();
    EXPECT_EQ(banners, "ABC");
    // A cursor holds the index of the source that served last: C at 2 for banners, A at 0 for
    // interstitials.
    EXPECT_EQ(k.kit.bannerCursor, 2);
    EXPECT_EQ(k.kit.interCursor, 0);
    // A cursor at the last index starts again whatever the format of the request.
    EXPECT_EQ(ServeInterstitials(k, {a, b, c}, {true, true, true}, 1, true), "B");
    // The banner cursor stood at the last index, 2, and the interstitial request set it back to
    // -1. The next rotated banner will therefore look from index 0 again. The interstitial cursor
    // stood at 0 and moved on to B.
    EXPECT_EQ(k.kit.bannerCursor, -1);
}

TEST_F(Policies, PercentMediationDrawsByWeight) {
    struct Case {
        int weightA, weightB;
        int minA, maxA;  // times A may be chosen out of 4000
        int none;        // draws that choose nothing
    };
    // A is expected to win its share of the total weight: for 1 and 3 that is 4000 * 1 / 4 = 1000.
    // The limits lie 150 to either side, more than four standard deviations for both mixed cases.
    // A weight of 0 is not drawn, even when both are 0.
    const std::vector<Case> cases = {
        {1, 3, 850, 1150, 0},  // expected 1000, sd 27
        {1, 1, 1850, 2150, 0},
        {0, 5, 0, 0, 0},
        {0, 0, 0, 0, 4000},  // loaded, yet nothing is chosen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.weightA) + ":" + std::to_string(c.weightB));
        StartedKit k;
        k.kit.adSettings->mediationMode = MediationMode::PercentMediation;
        // The fixed seed makes the 4000 draws the same in each run, so the limits cannot fail by
        // chance.
        MobileAdsSDK::KitRandom::Seed(42);
        // StartedKit switched the logger on, and thousands of draws would fill the log with lines
        // that nobody checks.
        BaseMobileAdsSDKManager::loggerEnabled = false;
        auto a = k.Add(AdvertiserType::Admob, c.weightA);
        auto b = k.Add(AdvertiserType::Facebook, c.weightB);
        // Banners suit a long run of draws because a show leaves them loaded, so this is needed
        // just once.
        a->bannerLoaded = b->bannerLoaded = true;
        for (int i = 0; i < 4000; ++i)
            k.kit.ShowBanner();
        const int chosenA = a->Count(Call::ShowBanner), chosenB = b->Count(Call::ShowBanner);
        EXPECT_GE(chosenA, c.minA);
        EXPECT_LE(chosenA, c.maxA);
        // Draws that showed neither source are what is left of the 4000.
        EXPECT_EQ(4000 - chosenA - chosenB, c.none);
    }
}

TEST_F(Policies, TheWeightedDrawIsRepeatableFromASeedAndLogsItsCandidates) {
    // Builds a whole new kit for each call, so that two runs with the same seed start from the
    // same state and can be compared letter by letter.
    auto draw = [](std::uint64_t seed, std::vector<std::string>* lines) {
        StartedKit k;
        k.kit.adSettings->mediationMode = MediationMode::PercentMediation;
        auto a = k.Add(AdvertiserType::Admob, 2);
        auto b = k.Add(AdvertiserType::Facebook, 0);
        auto c = k.Add(AdvertiserType::Vungle, 5);
        a->rewardLoaded = b->rewardLoaded = c->rewardLoaded = true;
        // Seeded after the setup and right before the requests, so the first draw starts from the
        // seed's own state.
        MobileAdsSDK::KitRandom::Seed(seed);
        kit_testing::LogRecorder log;
        std::string served;
        for (int i = 0; i < 20; ++i) {
            const int before = a->Count(Call::ShowReward);
            k.kit.ShowRewardedVideo(nullptr, nullptr);
            // Facebook is loaded but has weight 0 and cannot be drawn, so whatever did not go to
            // Admob counts as Vungle.
            served += a->Count(Call::ShowReward) > before ? 'A' : 'C';
            a->rewardLoaded = c->rewardLoaded = true;
        }
        if (lines) *lines = log.lines;
        return served;
    };
    std::vector<std::string> lines;
    EXPECT_EQ(draw(9, &lines), draw(9, nullptr));
    EXPECT_NE(draw(9, nullptr), draw(10, nullptr));
    // Stops the test here if there are too few lines, since the checks below index into the first
    // four.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "[Info] Google: Admob weight 2");
    // The logged weights are running totals and not each source's own: 2, then 2 + 0 = 2, then 2 +
    // 5 = 7.
    EXPECT_EQ(lines[1], "[Info] Google: Facebook weight 2");
    EXPECT_EQ(lines[2], "[Info] Google: Vungle weight 7");
    // Which of the two wins the first draw depends on the seed, so both are accepted. Facebook
    // would be a failure.
    EXPECT_TRUE(lines[3] == "[Info] Google: AdsManager SHOW AD FROM: Admob weight 0" ||
                lines[3].starts_with("[Info] Google: AdsManager SHOW AD FROM: Vungle weight "))
        << lines[3];
}

// --- Rewarded videos and banners ---------------------------------------------------------------

TEST_F(Policies, RemovedAdsStopInterstitialsAndBannersButNotRewardedVideos) {
    StartedKit k;
    std::vector<std::string> reports;
    k.kit.addAnalyticListener(std::make_shared<ReportRecorder>(&reports));
    auto admob = k.Add(AdvertiserType::Admob);
    auto vungle = k.Add(AdvertiserType::Vungle);
    admob->bannerLoaded = admob->interLoaded = admob->rewardLoaded = true;
    // A banner has to be on screen first, or hiding it on removal would prove nothing.
    k.kit.ShowBanner();
    ASSERT_TRUE(admob->bannerVisible());
    // Drops the report of that banner, so that the comparison further down sees just what happens
    // after the removal.
    reports.clear();

    k.kit.RemoveAds(true);
    // The default is 0 here and 1 in the later check, the opposite of what is expected each time.
    // A value that was never stored would therefore fail both.
    EXPECT_EQ(PlayerPrefs::GetInt(StorePref::REMOVE_ADS_KEY, 0), 1);
    EXPECT_FALSE(admob->bannerVisible());
    // Vungle never showed a banner, yet was told to hide twice: once by ShowBanner, which hides
    // all sources first, and once by RemoveAds.
    EXPECT_EQ(vungle->Count(Call::HideBanner), 2);
    EXPECT_TRUE(StorePref::DisableBannerAds());

    Outcomes inter, reward;
    k.kit.ShowInterstitial(inter.Close());
    k.kit.ShowBanner();
    k.kit.ShowRewardedVideo(reward.Close(), reward.Reward());
    EXPECT_EQ(inter.events, std::vector<std::string>{"close False"});
    EXPECT_TRUE(k.kit.InterstitialIsReady());  // readiness does not consult the gates
    EXPECT_FALSE(admob->bannerVisible());
    EXPECT_EQ(reward.events, (std::vector<std::string>{"reward True 'coins' 1", "close True"}));
    // The refused interstitial and banner leave no report, so the rewarded video is the only
    // entry.
    EXPECT_EQ(reports,
              std::vector<std::string>{"SuccessReward | TotalRewardAds: 2 - AdsType: Admob"});

    k.kit.RemoveAds(false);
    EXPECT_EQ(PlayerPrefs::GetInt(StorePref::REMOVE_ADS_KEY, 1), 0);
    k.kit.ShowBanner();
    EXPECT_TRUE(admob->bannerVisible());
}

TEST_F(Policies, ABannerIsShownOnlyAfterEverySourceHasHiddenItsOwn) {
    StartedKit k;
    auto a = k.Add(AdvertiserType::Admob);
    auto b = k.Add(AdvertiserType::Facebook);
    auto c = k.Add(AdvertiserType::Vungle);
    a->bannerLoaded = b->bannerLoaded = c->bannerLoaded = true;
    // Four rounds over three sources take the rotation past its end once, so the rule is checked
    // for each of them and after the wrap.
    for (int i = 0; i < 4; ++i) {
        // Cleared in each round, so the positions checked below start at 0 again.
        k.journal.entries.clear();
        k.kit.ShowBanner(true);
        std::vector<std::string> calls;
        // Only the hide and show calls count here. Anything else in the journal would shift the
        // positions.
        for (const std::string& e : k.journal.entries)
            if (e.ends_with("HideBanner") || e.ends_with("ShowBanner")) calls.push_back(e);
        ASSERT_EQ(calls.size(), 4u);
        EXPECT_EQ(calls[0], "Admob HideBanner");
        EXPECT_EQ(calls[1], "Facebook HideBanner");
        EXPECT_EQ(calls[2], "Vungle HideBanner");
        EXPECT_TRUE(calls[3].ends_with("ShowBanner"));
        // The three flags add up as numbers, so 1 means that exactly one banner is visible.
        EXPECT_EQ(a->bannerVisible() + b->bannerVisible() + c->bannerVisible(), 1);
    }
    EXPECT_TRUE(k.kit.BannerIsReady());
}

TEST_F(Policies, ARewardedVideoThatCannotBeShownFailsBothCallbacksInOrderAndIsReported) {
    StartedKit k;
    std::vector<std::string> reports;
    k.kit.addAnalyticListener(std::make_shared<ReportRecorder>(&reports));
    auto admob = k.Add(AdvertiserType::Admob);
    Outcomes o;
    k.kit.ShowRewardedVideo(o.Close(), o.Reward());
    // A failure closes first and then refuses the reward with an empty type and 0, the reverse of
    // the order on success.
    EXPECT_EQ(o.events, (std::vector<std::string>{"close False", "reward False '' 0"}));
    EXPECT_EQ(reports, std::vector<std::string>{"FailedReward | TotalRewardAds: 1"});
    EXPECT_FALSE(k.kit.RewardVideoIsReady());

    // Lost between the query and the show: the source fails it, and the kit has already
    // reported the hand-over.
    admob->rewardLoaded = true;
    // The source still says that it is loaded when the kit asks, and fails only once it is told to
    // show. This is the path where selection succeeds and the show does not.
    admob->onShow = OnShow::ExpireAtShow;
    o.events.clear();
    k.kit.ShowRewardedVideo(o.Close(), o.Reward());
    EXPECT_EQ(o.events, (std::vector<std::string>{"close False", "reward False '' 0"}));
    // The vector still holds the report of the first request, so the last entry is compared. It
    // says SuccessReward although both callbacks got false: the report tells that a source was
    // chosen, not how the show ended.
    EXPECT_EQ(reports.back(), "SuccessReward | TotalRewardAds: 1 - AdsType: Admob");
}

TEST_F(Policies, EditorsAnswerForTheAdWithoutShowingIt) {
    for (const char* device : {"linux-editor", "windows-editor", "macos-editor"}) {
        SCOPED_TRACE(device);
        StartedKit k(device);
        std::vector<std::string> reports;
        k.kit.addAnalyticListener(std::make_shared<ReportRecorder>(&reports));
        auto admob = k.Add(AdvertiserType::Admob);
        // Everything is loaded, so a source that is not called was passed over by the short-cut
        // and not for lack of an ad.
        admob->interLoaded = admob->rewardLoaded = admob->bannerLoaded = true;
        kit_testing::LogRecorder log;
        Outcomes inter, reward;
        k.kit.ShowInterstitial(inter.Close());
        k.kit.ShowRewardedVideo(reward.Close(), reward.Reward());
        EXPECT_EQ(inter.events, std::vector<std::string>{"close True"});
        // In an editor the reward is granted with an empty type and 0, and the close callback does
        // not come. Game code that waits for the close behaves differently there than on a phone.
        EXPECT_EQ(reward.events, std::vector<std::string>{"reward True '' 0"});  // no close
        EXPECT_EQ(admob->Count(Call::ShowInter) + admob->Count(Call::ShowReward), 0);
        EXPECT_TRUE(reports.empty());
        EXPECT_NE(k.kit.lastInterstitialTicks, 0);  // the gap starts all the same
        // The log line ends in the platform's name, so it is taken from the running engine to fit
        // all three editors.
        const std::string platform =
            engine::RuntimePlatformName(k.t.engine.application().platform());
        EXPECT_TRUE(log.Has("[Error] Google:  Ignore Close Inter Ads by Editor " + platform));
        EXPECT_TRUE(log.Has("[Error] Google:  Ignore Close Reward Ads by Editor " + platform));

        // Banners have no short-cut.
        k.kit.ShowBanner();
        EXPECT_TRUE(admob->bannerVisible());
    }
}

TEST_F(Policies, EachRequestPathLogsItsLine) {
    struct Case {
        const char* path;
        std::function<void(StartedKit&, ScriptedAdSource& admob, ScriptedAdSource& facebook)>
            request;
        // These need not follow one another directly: other lines may stand between them.
        std::vector<std::string> lines;  // among the lines logged, in this order
    };
    const std::vector<Case> cases = {
        {"first loaded interstitial",
         [](StartedKit& k, ScriptedAdSource&, ScriptedAdSource& facebook) {
             // Admob at index 0 has nothing loaded, so the search goes on to index 1, the number
             // in the expected line.
             facebook.interLoaded = true;
             // The line says whether a callback was passed. An empty lambda gives "callback:
             // True", and the nullptr in the next case gives False.
             k.kit.ShowInterstitial([](bool) {});
         },
         {"[Info] Google: AdsManager Got Interstitial loaded from index: 1",
          "[Info] Google: AdsManager Interstitial loaded from Facebook, callback: True"}},
        {"rotated interstitial",
         [](StartedKit& k, ScriptedAdSource& admob, ScriptedAdSource&) {
             admob.interLoaded = true;
             k.kit.ShowInterstitial(nullptr, true);
         },
         {"[Info] Google: AdsManager Got Inter loaded from index: 0 ads: Admob",
          "[Info] Google: AdsManager Interstitial loaded from Admob, callback: False"}},
        {"no interstitial",
         [](StartedKit& k, ScriptedAdSource&, ScriptedAdSource&) {
             // Neither source is loaded, and the 2 in the line is the number of registered
             // sources.
             k.kit.ShowInterstitial(nullptr);
         },
         {"[Info] Google: AdsManager Failed Show Inter from: 2 ads"}},
        {"removed ads",
         [](StartedKit& k, ScriptedAdSource& admob, ScriptedAdSource&) {
             admob.interLoaded = true;
             // The ad is loaded and the removal comes before the request, so the request stops at
             // this gate and not at the selection.
             k.kit.RemoveAds(true);
             k.kit.ShowInterstitial(nullptr);
         },
         {"[Error] Google: ======== Ads Removed  ======"}},
        {"events outside the allow lists",
         [](StartedKit& k, ScriptedAdSource&, ScriptedAdSource&) {
             StorePref::SetEventInterAccepts("win");
             StorePref::SetEventRewardAccepts("win");
             k.kit.ActionInter("lose", nullptr);
             k.kit.ActionReward("lose", nullptr, nullptr);
         },
         {"[Warning] Google: AdsManager disable show inter ",
          "[Warning] Google: AdsManager disable show rewardvideo"}},
        {"rotated rewarded video",
         [](StartedKit& k, ScriptedAdSource& admob, ScriptedAdSource&) {
             admob.rewardLoaded = true;
             // A close callback without a reward callback shows that the line reports the two
             // separately: True for the first and False for the second.
             k.kit.ShowRewardedVideo([](bool) {}, nullptr, true);
         },
         {"[Info] Google: AdsManager Got Reward loaded from index: 0 ads: Admob",
          "[Info] Google: AdsManager Rewarded video loaded from Admob, callback: True - "
          "rewardCallback: False"}},
        {"no rewarded video",
         [](StartedKit& k, ScriptedAdSource&, ScriptedAdSource&) {
             k.kit.ShowRewardedVideo(nullptr, nullptr);
         },
         {"[Info] Google: AdsManager Failed Show Reward Video from: 2 ads"}},
        {"rotated banner, then nothing beyond the cursor",
         [](StartedKit& k, ScriptedAdSource& admob, ScriptedAdSource&) {
             admob.bannerLoaded = true;
             k.kit.ShowBanner(true);
             // Admob at index 0 served the first request, and Facebook after it has nothing
             // loaded. The rotation falls back on what it has, so Admob serves again and its line
             // appears twice.
             k.kit.ShowBanner(true);
         },
         {"[Info] Google: AdsManager Got banner loaded from index: 0 ads: Admob",
          "[Info] Google: AdsManager Banner loaded from Admob",
          "[Info] Google: AdsManager Use current 1 ads: Banner",
          "[Info] Google: AdsManager Banner loaded from Admob"}},
        {"no banner",
         [](StartedKit& k, ScriptedAdSource&, ScriptedAdSource&) { k.kit.ShowBanner(); },
         {"[Info] Google: AdsManager Failed Show Banner: 2 ads"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        StartedKit k;
        auto admob = k.Add(AdvertiserType::Admob);
        auto facebook = k.Add(AdvertiserType::Facebook);
        // Made after the start and the registrations, so it holds only what the request itself
        // logs.
        kit_testing::LogRecorder log;
        c.request(k, *admob, *facebook);
        auto next = log.lines.begin();
        for (const std::string& line : c.lines) {
            // Each search starts just after the last match. That enforces the order and makes a
            // line that is expected twice appear twice in the log.
            next = std::find(next, log.lines.end(), line);
            if (next == log.lines.end()) {
                ADD_FAILURE() << "missing, or out of order: " << line;
                // The loop has to stop here, because next is at the end and must not be moved
                // further.
                break;
            }
            ++next;
        }
    }
}

TEST_F(Policies, SetTimeOutRefusesOnlyNegativeValues) {
    TestEngine t;
    BaseMobileAdsSDKManager::loggerEnabled = true;
    kit_testing::LogRecorder log;
    struct Case {
        int time;
        int stored;
    };
    // The cases run in turn on the same static value, so each refusal keeps what the case before
    // it stored: -1 leaves 45, and -30 leaves the 0 that was accepted just before.
    for (const Case c : {Case{45, 45}, Case{-1, 45}, Case{0, 0}, Case{-30, 0}, Case{30, 30}}) {
        BaseMobileAdsSDKManager::SetTimeOut(c.time);
        EXPECT_EQ(BaseMobileAdsSDKManager::requestTimeout, c.stored) << c.time;
    }
    int refusals = 0;
    for (const std::string& line : log.lines)
        refusals += line == "[Error] Google: time must be greater than zero.";
    // The refused values are -1 and -30. The accepted 0 must not log the line.
    EXPECT_EQ(refusals, 2);
}

// --- Reports -----------------------------------------------------------------------------------

TEST_F(Policies, OutcomesReachEveryListenerInRegistrationOrderWithTheExactTexts) {
    StartedKit k;
    std::vector<std::string> reports;
    auto first = std::make_shared<ReportRecorder>(&reports, "1:");
    auto second = std::make_shared<ReportRecorder>(&reports, "2:");
    k.kit.addAnalyticListener(first);
    k.kit.addAnalyticListener(second);
    k.kit.addAnalyticListener(first);    // twice: hears each report twice
    k.kit.addAnalyticListener(nullptr);  // ignored
    auto admob = k.Add(AdvertiserType::Admob);
    // This source is never loaded. It is there to bring the totals in the reports to 2 while Admob
    // does all the serving.
    k.Add(AdvertiserType::Ironsource);

    admob->interLoaded = admob->rewardLoaded = admob->bannerLoaded = true;
    k.kit.ShowInterstitial(nullptr);
    // The first request used up the interstitial and nothing loads it again, so this one yields
    // the FailedInter reports.
    k.kit.ShowInterstitial(nullptr);
    k.kit.ShowRewardedVideo(nullptr, nullptr);
    k.kit.ShowBanner();
    // A shown banner stays loaded, unlike an interstitial, so the flag has to be cleared to make
    // the next request fail.
    admob->bannerLoaded = false;
    k.kit.ShowBanner();
    // Each outcome gives three entries, 1, 2 and 1, because the first listener is registered
    // twice. The texts are compared letter for letter, "SuccessBaner" included, since that is what
    // listeners receive.
    EXPECT_EQ(reports, (std::vector<std::string>{
                           "1:SuccessInter | TotalInterAds: 2 - AdsType: Admob",
                           "2:SuccessInter | TotalInterAds: 2 - AdsType: Admob",
                           "1:SuccessInter | TotalInterAds: 2 - AdsType: Admob",
                           "1:FailedInter | TotalInterAds: 2",
                           "2:FailedInter | TotalInterAds: 2",
                           "1:FailedInter | TotalInterAds: 2",
                           "1:SuccessReward | TotalRewardAds: 2 - AdsType: Admob",
                           "2:SuccessReward | TotalRewardAds: 2 - AdsType: Admob",
                           "1:SuccessReward | TotalRewardAds: 2 - AdsType: Admob",
                           "1:SuccessBaner | TotalBannerAds: 2 - AdsType: Admob",
                           "2:SuccessBaner | TotalBannerAds: 2 - AdsType: Admob",
                           "1:SuccessBaner | TotalBannerAds: 2 - AdsType: Admob",
                           "1:FailedBaner | TotalBannerAds: 2",
                           "2:FailedBaner | TotalBannerAds: 2",
                           "1:FailedBaner | TotalBannerAds: 2",
                       }));

    // Removal takes the first entry only; refusals before selection are not reported.
    k.kit.removeAnalyticListener(first);
    reports.clear();
    k.kit.RemoveAds(true);
    k.kit.ShowInterstitial(nullptr);
    admob->bannerLoaded = true;
    k.kit.ShowBanner();
    // The rewarded video loaded at the start was used up, so this request reaches the selection
    // and fails there, which is reported. The interstitial and the banner above stop at the
    // removed-ads gate before that.
    k.kit.ShowRewardedVideo(nullptr, nullptr);
    EXPECT_EQ(reports, (std::vector<std::string>{"2:FailedReward | TotalRewardAds: 2",
                                                 "1:FailedReward | TotalRewardAds: 2"}));
}

TEST_F(Policies, AListenerMayRemoveItselfWhileHearingAReport) {
    StartedKit k;
    std::vector<std::string> reports;
    struct Leaver : MobileAdsSDK::IAnalyticListener {
        BaseMobileAdsSDKManager* kit = nullptr;
        // Removal takes a shared pointer, so the listener keeps one to itself. As long as it is
        // set, the object keeps itself alive.
        std::shared_ptr<Leaver> self;
        int heard = 0;
        void LogEvent(const std::string&, const std::string&) override {
            ++heard;
            // The exchange empties self, which ends that hold, and passes the pointer on as a
            // temporary. The temporary keeps this object alive until the removal has returned,
            // even if the kit lets go of it meanwhile.
            kit->removeAnalyticListener(std::exchange(self, nullptr));
        }
    };
    auto leaver = std::make_shared<Leaver>();
    leaver->kit = &k.kit;
    leaver->self = leaver;
    k.kit.addAnalyticListener(leaver);
    k.kit.addAnalyticListener(std::make_shared<ReportRecorder>(&reports));
    // No source is registered, so both requests fail, and each sends one report to the listeners.
    k.kit.ShowRewardedVideo(nullptr, nullptr);
    k.kit.ShowRewardedVideo(nullptr, nullptr);
    // The leaver heard the first report, took itself out, and was no longer called for the second.
    EXPECT_EQ(leaver->heard, 1);
    // The recorder stands right behind the leaver in the list. Hearing both reports shows that a
    // removal in the middle of a report does not make the kit skip the next listener.
    EXPECT_EQ(reports.size(), 2u);
}

}  // namespace
