/*
 * Plays one seeded random session against the ads kit and records every promise it sees broken.
 * The constructor starts the kit and attaches scripted sources; Go takes the steps, then Drain
 * closes what is still open, and Finish checks totals that only make sense once nothing is
 * pending. Track gives each request that has a callback an index, and its callbacks carry that
 * index back to OnClose and OnReward, which check the order of events as they happen. The run's
 * own choices all draw from one generator, so adding, dropping or reordering a draw changes the
 * run that a seed stands for.
 */
#include "support/AdsContractRun.h"

#include <array>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/KitRandom.h"
#include "ads/core/StorePref.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/ScriptedAdSource.h"

namespace testing_support {

using engine::PlayerPrefs;
using MobileAdsSDK::AdsEventHandler;
using MobileAdsSDK::AdvertiserType;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::MediationMode;
using MobileAdsSDK::RewardEventHandler;
using MobileAdsSDK::StorePref;

namespace {

// Limits the descriptions only; violationCount goes on counting past it.
constexpr std::size_t kKeptViolations = 20;
// A callback may issue a request, and a callback that runs inside that one may issue another, but
// no third level follows.
constexpr int kMaxNesting = 2;

// What the callbacks of one request did.
struct Request {
    bool rewarded = false;
    bool hasClose = false;
    int closes = 0;
    int rewards = 0;
    std::optional<bool> close;   // the first close's value
    std::optional<bool> reward;  // the first reward's value
};

class Run;

// Hears the reports; now and then adds or removes a second listener from inside a report.
struct ReportChecker : MobileAdsSDK::IAnalyticListener {
    explicit ReportChecker(Run& run) : run(run) {}
    void LogEvent(const std::string& action, const std::string& message) override;
    // Not owned; LogEvent only passes the report on to this run.
    Run& run;
};

class Run {
  public:
    explicit Run(const AdsContractOptions& options)
        : options_(options),
          rng_(options.seed),
          t_(OnDevice(options.device)),
          kit_(BaseMobileAdsSDKManager::Instance()) {
        // The kit draws from a generator of its own, so it is seeded too; otherwise the same seed
        // would not repeat the kit's choices.
        MobileAdsSDK::KitRandom::Seed(options.seed);
        BaseMobileAdsSDKManager::InitSDK(std::nullopt, nullptr, false);
        StorePref::SetTimeShowAds(0);
        const std::array<AdvertiserType, 4> types = {
            AdvertiserType::Admob, AdvertiserType::Facebook, AdvertiserType::Vungle,
            AdvertiserType::Ironsource};
        for (AdvertiserType type : types) {
            // One source in five gets 0 here, the others 1 to 3. The inner Pick is drawn only in
            // the second case.
            auto source = std::make_shared<ScriptedAdSource>(type, Chance(0.2) ? 0 : Pick(1, 3));
            // The run and the kit share the same object: the run scripts it and the kit asks it
            // for ads.
            sources_.push_back(source);
            kit_.adsManagers.push_back(source);
        }
        if (Chance(0.5)) {
            // Kept apart from sources_, so that RequestBanner does not count it and Reshape can
            // recognise it.
            house_ = std::make_shared<ScriptedAdSource>(AdvertiserType::Unknow, 0);
            kit_.defaultAds = house_;
        }
        // Has to follow the choice of house_: AllSources includes it, and Reshape compares against
        // it to spare it the faults.
        for (const auto& s : AllSources())
            Reshape(*s);
        kit_.addAnalyticListener(std::make_shared<ReportChecker>(*this));
    }

    void OnReport(const std::string& action, const std::string& message) {
        // Counts hearings, not outcomes: while the extra listener is attached too, one outcome can
        // arrive here twice.
        ++result_.reports;
        // Compared letter for letter, the spelling "Baner" included. "SuccessInter" with a message
        // that starts "TotalInterAds: " passes; the same action with "TotalRewardAds: " is a
        // violation, and so is any other action.
        static const std::array<std::pair<const char*, const char*>, 3> kinds = {
            std::pair{"Inter", "TotalInterAds: "}, std::pair{"Reward", "TotalRewardAds: "},
            std::pair{"Baner", "TotalBannerAds: "}};
        bool known = false;
        for (const auto& [format, prefix] : kinds) {
            for (const char* outcome : {"Success", "Failed"}) {
                if (action == std::string(outcome) + format) known = message.starts_with(prefix);
            }
        }
        if (!known) Violation("report " + action + " | " + message);
        // Listeners come and go from inside reports.
        if (Chance(0.1)) {
            if (extraListener_) {
                // The exchange empties the member before the kit is called, so the next toggle
                // sees no listener attached and adds a new one.
                kit_.removeAnalyticListener(std::exchange(extraListener_, nullptr));
            } else {
                extraListener_ = std::make_shared<ReportChecker>(*this);
                kit_.addAnalyticListener(extraListener_);
            }
        }
    }

    // The step count rises only after a step returns, so a violation inside the first step says
    // "step 0", and those found by Drain or Finish carry the full step count. The result is moved
    // out at the end, so a Run is good for one Go.
    AdsContractResult Go() {
        for (int step = 0; step < options_.steps; ++step) {
            Step();
            ++result_.steps;
        }
        Drain();
        Finish();
        return std::move(result_);
    }

  private:
    // Both ends are included, and lo must not exceed hi.
    int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(rng_); }

    // Builds a new vector each time, with the house ads last; the pointers in it still lead to the
    // same sources.
    std::vector<std::shared_ptr<ScriptedAdSource>> AllSources() const {
        auto all = sources_;
        if (house_) all.push_back(house_);
        return all;
    }

    // Seed and step go into the text so that a failure can be replayed from the message alone.
    void Violation(const std::string& what) {
        ++result_.violationCount;
        if (result_.violations.size() < kKeptViolations)
            result_.violations.push_back("seed " + std::to_string(options_.seed) + ", step " +
                                         std::to_string(result_.steps) + ": " + what);
    }

    // A source's script: how its next shows behave.
    void Reshape(ScriptedAdSource& s) {
        // Of the ten values, 0 to 5 hold the ad open, 6 to 8 close it at once and 9 lets it expire
        // at the show.
        const int shape = Pick(0, 9);
        s.onShow = shape < 6   ? ScriptedAdSource::OnShow::Hold
                   : shape < 9 ? ScriptedAdSource::OnShow::CloseAtOnce
                               : ScriptedAdSource::OnShow::ExpireAtShow;
        // The house ads are the kit's own overlay, not an SDK: they do not misbehave.
        if (options_.faults && &s != house_.get()) {
            // Drawn only with faults on, so the same seed gives a different run with and without
            // them. Seven values in ten mean no fault, and each fault gets one.
            const int fault = Pick(0, 9);
            s.fault = fault < 7    ? ScriptedAdSource::Fault::None
                      : fault == 7 ? ScriptedAdSource::Fault::Silent
                      : fault == 8 ? ScriptedAdSource::Fault::Twice
                                   : ScriptedAdSource::Fault::Late;
        }
    }

    // --- The steps ---------------------------------------------------------------------------

    void Step() {
        // The thresholds are running sums. Out of 100: 20 interstitials, 16 rewarded, 8 banners,
        // 30 reloads, 13 closes, 7 passages of time, 4 settings changes, and 2 readiness queries
        // whose answers are dropped.
        const int roll = Pick(0, 99);
        if (roll < 20) {
            RequestInterstitial();
        } else if (roll < 36) {
            RequestRewarded();
        } else if (roll < 44) {
            RequestBanner();
        } else if (roll < 74) {
            Reload();
        } else if (roll < 87) {
            CloseOne();
        } else if (roll < 94) {
            // Without faults only the clock moves and no frame is run.
            t_.clock->Advance(Pick(0, 25));
            if (options_.faults) {
                // Now and then past the show watchdog, and a frame for the kit to see it.
                if (Chance(0.2)) t_.clock->Advance(130);
                t_.Step();
                // After the frame, so that the kit can end an overdue show before the source's
                // late close reaches it.
                for (const auto& s : AllSources())
                    if (Chance(0.5)) s->DeliverLate();
            }
        } else if (roll < 98) {
            ChangeSetting();
        } else {
            (void)kit_.InterstitialIsReady();
            (void)kit_.RewardVideoIsReady();
            (void)kit_.BannerIsReady();
        }
    }

    std::optional<std::string> EventName() {
        // ChangeSetting writes "win" and "show" into its event lists but not "lose", so a name can
        // be in the current list or missing from it.
        static const std::array<const char*, 3> names = {"win", "lose", "show"};
        if (Chance(0.2)) return std::nullopt;
        return std::string(names[static_cast<std::size_t>(Pick(0, 2))]);
    }

    void RequestInterstitial() {
        AdsEventHandler callback;
        if (Chance(0.85)) {
            // Tracked before the kit is called, because a source that closes at once may call back
            // before that call returns. Requests without a callback are neither tracked nor
            // counted.
            const std::size_t id = Track(false, true);
            ++result_.interRequests;
            // Captures the index, not a reference to the entry: requests_ may reallocate when
            // later requests are added.
            callback = [this, id](bool success) { OnClose(id, success); };
        }
        if (Chance(0.5)) {
            kit_.ActionInter(EventName(), std::move(callback));
        } else {
            kit_.ShowInterstitial(std::move(callback), Chance(0.5));
        }
    }

    void RequestRewarded() {
        const bool withClose = Chance(0.85), withReward = Chance(0.85);
        AdsEventHandler callback;
        RewardEventHandler rewardCallback;
        // With neither callback (0.15 x 0.15, about 2 in 100) the request still goes to the kit
        // but leaves no entry.
        if (withClose || withReward) {
            const std::size_t id = Track(true, withClose);
            ++result_.rewardRequests;
            // Both callbacks share one id, which lets OnClose and OnReward check each against what
            // the other has recorded.
            if (withClose) callback = [this, id](bool success) { OnClose(id, success); };
            if (withReward) {
                rewardCallback = [this, id](bool success, const std::string& type, float amount) {
                    OnReward(id, success, type, amount);
                };
            }
        }
        if (Chance(0.5)) {
            kit_.ActionReward(EventName(), std::move(callback), std::move(rewardCallback));
        } else {
            kit_.ShowRewardedVideo(std::move(callback), std::move(rewardCallback), Chance(0.5));
        }
    }

    void RequestBanner() {
        ++result_.bannerRequests;
        if (Chance(0.8)) {
            kit_.ShowBanner(Chance(0.5));
        } else {
            kit_.HideBanner();
        }
        // Checked after hiding as well as after showing. Only the four sources count here, not the
        // house ads.
        int visible = 0;
        for (const auto& s : sources_)
            visible += s->bannerVisible();
        if (visible > 1) Violation(std::to_string(visible) + " banners visible");
    }

    // Some sources load or lose an ad of one format (one that they are not showing), or
    // change how their next shows go.
    void Reload() {
        // One format for the whole call; each source then has an even chance of being touched.
        const int what = Pick(0, 3);
        for (const auto& source : AllSources()) {
            if (!Chance(0.5)) continue;
            ScriptedAdSource& s = *source;
            // Drawn for every source touched, even where the chosen case does not use it.
            const bool loaded = Chance(0.85);
            switch (what) {
                case 0:
                    s.bannerLoaded = loaded;
                    break;
                case 1:
                    if (!s.HasPendingInter()) s.interLoaded = loaded;
                    break;
                case 2:
                    if (!s.HasPendingReward()) s.rewardLoaded = loaded;
                    break;
                default:
                    Reshape(s);
            }
        }
    }

    void CloseOne() {
        // Holds at least the four sources, so the upper bound below is never negative.
        const auto all = AllSources();
        ScriptedAdSource& s =
            *all[static_cast<std::size_t>(Pick(0, static_cast<int>(all.size()) - 1))];
        // With both formats open, either closes with an even chance. With only an interstitial
        // open it closes whichever way the coin falls, through the last branch. With nothing open,
        // that branch asks for a close that has nothing to end.
        if (s.HasPendingInter() && Chance(0.5)) {
            s.CloseInter();
        } else if (s.HasPendingReward()) {
            s.CloseReward(static_cast<ScriptedAdSource::RewardOutcome>(Pick(0, 2)));
        } else {
            s.CloseInter();
        }
    }

    void ChangeSetting() {
        switch (Pick(0, 8)) {
            case 0:
                // 0 is listed twice, so half the draws give it and 3 and 20 get a quarter each.
                StorePref::SetTimeShowAds(
                    std::array{0, 0, 3, 20}[static_cast<std::size_t>(Pick(0, 3))]);
                break;
            case 1:
                kit_.RemoveAds(Chance(0.2));
                break;
            case 2:
                StorePref::SetLevelShowAds(Chance(0.5) ? 0 : Pick(1, 3));
                break;
            case 3:
                StorePref::SetCurrentLevel(Pick(0, 5));
                break;
            case 4:
                // Stored as text, "0" to "4", although the value is a number.
                PlayerPrefs::SetString(StorePref::DFT_ADS_CFG, std::to_string(Pick(0, 4)));
                break;
            case 5:
                PlayerPrefs::SetString(StorePref::DFT_ADS_HIGHLV_CFG,
                                       Chance(0.2) ? "true" : "false");
                break;
            case 6:
                kit_.adSettings->mediationMode =
                    Chance(0.5) ? MediationMode::OrderMediation : MediationMode::PercentMediation;
                break;
            case 7:
                PlayerPrefs::SetString(StorePref::EVA_INTER, Chance(0.7) ? "all" : "win");
                break;
            default:
                PlayerPrefs::SetString(StorePref::EVA_REWARD, Chance(0.7) ? "all" : "show,win");
        }
    }

    // --- Tracking ----------------------------------------------------------------------------

    std::size_t Track(bool rewarded, bool hasClose) {
        Request r;
        r.rewarded = rewarded;
        r.hasClose = hasClose;
        // Entries are never removed, so an index stays good until the run ends.
        requests_.push_back(r);
        return requests_.size() - 1;
    }

    void OnClose(std::size_t id, bool success) {
        Request& r = requests_[id];
        if (++r.closes > 1) Violation("request " + std::to_string(id) + " closed twice");
        // Only the first value is kept; a repeated close is reported above but cannot change what
        // later checks compare with.
        if (!r.close) r.close = success;
        if (r.rewarded) {
            ++result_.rewardCloses;
            // An empty optional does not equal true, so a failed close with no reward before it
            // passes. Reward true and then close false is the violation; reward false and then
            // close false is allowed.
            if (!success && r.reward == true)
                Violation("rewarded request " + std::to_string(id) + " failed after its reward");
        } else if (success) {
            ++result_.interShown;
        }
        // Must come last: a nested request can grow requests_ and leave r dangling.
        MaybeNest();
    }

    void OnReward(std::size_t id, bool success, const std::string& type, float amount) {
        Request& r = requests_[id];
        if (++r.rewards > 1) Violation("request " + std::to_string(id) + " rewarded twice");
        if (!r.reward) r.reward = success;
        if (success) ++result_.rewardsGranted;
        // After a true close even a failed reward is a violation; after a false close only a
        // successful one is. If no close has come yet, the empty optional equals neither value and
        // both checks pass.
        if (r.close == true)
            Violation("request " + std::to_string(id) + " rewarded after its close");
        if (r.close == false && success)
            Violation("request " + std::to_string(id) + " granted after a failed close");
        // A failed reward has to arrive with an empty type and an amount of exactly 0.
        if (!success && (!type.empty() || amount != 0.0f))
            Violation("request " + std::to_string(id) + " failed reward with a description");
        MaybeNest();
    }

    // Callbacks may start the next request at once, as the game does.
    void MaybeNest() {
        // The draw comes last, so no random number is used up while draining or at the depth
        // limit.
        if (draining_ || depth_ >= kMaxNesting || !Chance(0.15)) return;
        // Counts the nested requests now on the call stack. A callback that comes in a later step
        // starts again from 0.
        ++depth_;
        ++result_.nestedRequests;
        if (Chance(0.5)) {
            RequestInterstitial();
        } else {
            RequestRewarded();
        }
        --depth_;
    }

    // The user closes every ad still open; with faults, the watchdog then ends what stays
    // silent, and the late calls come after it.
    void Drain() {
        // Set before the first close, so that the callbacks of these closes cannot issue new
        // requests and keep the loop going.
        draining_ = true;
        // Goes round until a whole pass closes nothing, since a close may lead to further activity
        // in a source already visited.
        for (bool closed = true; closed;) {
            closed = false;
            for (const auto& s : AllSources()) {
                // With |= the call is always made; a short-circuiting || would skip it once
                // something had closed.
                closed |= s->CloseInter();
                closed |= s->CloseReward(ScriptedAdSource::RewardOutcome::Earned);
            }
        }
        if (!options_.faults) return;
        t_.clock->Advance(300);
        t_.Step();
        // The tallies are read after DeliverLate, so whatever it adds is included. Without faults
        // they stay 0.
        for (const auto& s : AllSources()) {
            s->DeliverLate();
            result_.silentCloses += s->silentCloses();
            result_.doubledCloses += s->doubledCloses();
            result_.lateCloses += s->lateCloses();
        }
    }

    void Finish() {
        for (std::size_t id = 0; id < requests_.size(); ++id) {
            const Request& r = requests_[id];
            // Finds the closes that never came. A double close was already reported by OnClose and
            // is counted once more here. Rewarded requests may go without a close, so they have no
            // such total.
            if (!r.rewarded && r.closes != 1)
                Violation("interstitial request " + std::to_string(id) + " closed " +
                          std::to_string(r.closes) + " times");
        }
        for (const auto& s : AllSources()) {
            if (s->unaskedShows() > 0)
                Violation(std::to_string(s->unaskedShows()) + " shows without a loaded answer");
            if (s->replacedShows() > 0)
                Violation(std::to_string(s->replacedShows()) + " shows over an open one");
        }
    }

    AdsContractOptions options_;
    // Declared before sources_ and the rest because the constructor body draws from it while
    // filling them.
    std::mt19937_64 rng_;
    // Declared before kit_, so the engine exists when the kit's instance is fetched.
    TestEngine t_;
    BaseMobileAdsSDKManager& kit_;
    std::vector<std::shared_ptr<ScriptedAdSource>> sources_;
    std::shared_ptr<ScriptedAdSource> house_;
    // Null while no second listener is attached; OnReport toggles it.
    std::shared_ptr<ReportChecker> extraListener_;
    std::vector<Request> requests_;
    AdsContractResult result_;
    int depth_ = 0;
    bool draining_ = false;
};

// Defined down here because the call needs the complete Run class.
void ReportChecker::LogEvent(const std::string& action, const std::string& message) {
    run.OnReport(action, message);
}

}  // namespace

AdsContractResult RunAdsContract(const AdsContractOptions& options) {
    // The temporary Run lives until Go has returned, and the result has been moved out by then.
    return Run(options).Go();
}

}  // namespace testing_support
