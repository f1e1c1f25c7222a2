// The facade's show policies: whether an ad may be shown now, which registered source serves
// it, and the outcome reports. The start-up half of the class is BaseMobileAdsSDKManager.cpp.
//
// The request paths put log lines and report messages together only when someone will read
// them, and move the callbacks, never copy them, down to the source that keeps them; a show
// handed to a source costs the two allocations of its watch (ShowWatch.h).
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ShowWatch.h"
#include "ads/core/AdKitPrefs.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/KitRandom.h"
#include "ads/core/LogUtils.h"
#include "ads/core/StorePref.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"

namespace MobileAdsSDK {

namespace {

// Ticks are 100 ns each, so 10 million make a second.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

// Maps a format to the source's own loaded check. None is never loaded, so a request for it finds
// no source in any selection below.
bool Loaded(IAdsManager& source, SupportedAdTypes adType) {
    switch (adType) {
        case SupportedAdTypes::Banner:
            return source.BannerLoaded();
        case SupportedAdTypes::Interstitial:
            return source.InterLoaded();
        case SupportedAdTypes::Rewarded:
            return source.RewardLoaded();
        case SupportedAdTypes::None:
            break;
    }
    return false;
}

// The interstitial gap and the caps use this clock; delayed tasks and the show watch use
// MonotonicTicks instead. Values from the two clocks must not be compared with each other.
std::int64_t LocalTicks() {
    return engine::Engine::Current().clock().LocalTicks();
}

std::int64_t MonotonicTicks() {
    return engine::Engine::Current().clock().MonotonicTicks();
}

// Whole seconds, rounded down, as FrequencyCaps keeps and stores them.
std::int64_t LocalSeconds() {
    return LocalTicks() / kTicksPerSecond;
}

// Keeps the placement of the request under way for the reports and the paid event.
class PlacementScope {
  public:
    // The new name is copied out of the optional before the slot is overwritten, and a missing
    // name becomes the empty placement, which no cap rule matches. The old value is restored on
    // every way out, an exception included, so nested requests unwind in order.
    PlacementScope(std::string& slot, const std::optional<std::string>& name)
        : slot_(slot), saved_(std::exchange(slot, name.value_or(std::string()))) {}
    ~PlacementScope() { slot_ = std::move(saved_); }
    PlacementScope(const PlacementScope&) = delete;
    PlacementScope& operator=(const PlacementScope&) = delete;

  private:
    std::string& slot_;
    std::string saved_;
};

bool InEditor() {
    return engine::Engine::Current().application().isEditor();
}

std::string PlatformText() {
    return engine::RuntimePlatformName(engine::Engine::Current().application().platform());
}

// Both callbacks hear the refusal, the plain one first, the reward one with an empty name and
// amount 0. Each is tested because calling an empty std::function throws. Callers must use this
// before they move the callbacks on.
void FailReward(const AdsEventHandler& callback, const RewardEventHandler& rewardCallback) {
    if (callback) callback(false);
    if (rewardCallback) rewardCallback(false, std::string(), 0.0f);
}

}  // namespace

// --- Selection --------------------------------------------------------------------------------

bool BaseMobileAdsSDKManager::IsAdsListEmpty() {
    // Once isInitialized is set, an empty list is no longer reported here and the answer is false.
    // Selection then runs with a count of 0: its loops do nothing and the result is null.
    if (isInitialized || !adsManagers.empty()) return false;
    LogUtils::LogError("======== AdsManager List is empty  ======");
    return true;
}

// Without isNext the first loaded source in list order wins, so the order of adsManagers is the
// priority and the cursors stay untouched. With isNext the three cursors spread the shows over the
// sources. Null means that nothing is loaded.
IAdsManager* BaseMobileAdsSDKManager::SelectByOrder(SupportedAdTypes adType, bool isNext) {
    if (IsAdsListEmpty()) return nullptr;
    const int count = static_cast<int>(adsManagers.size());
    if (!isNext) {
        for (int i = 0; i < count; ++i) {
            IAdsManager& source = *adsManagers[static_cast<std::size_t>(i)];
            if (!Loaded(source, adType)) continue;
            LogUtils::Log("AdsManager Got ", SupportedAdTypesName(adType),
                          " loaded from index: ", i);
            return &source;
        }
        return nullptr;
    }

    // A rotation: each call serves the first loaded source beyond the format's cursor. Every
    // cursor that has reached the last index starts again from the front, whatever the format.
    for (int* c : {&bannerCursor, &interCursor, &rewardCursor})
        if (*c >= count - 1) *c = -1;
    // With three loaded sources and the cursor at -1, successive calls serve 0, 1 and 2. The
    // cursor is then 2, the last index, so the next call resets it to -1 and serves 0 again.
    int* cursor = nullptr;
    const char* line = nullptr;
    switch (adType) {
        case SupportedAdTypes::Banner:
            cursor = &bannerCursor;
            line = "AdsManager Got banner loaded from index: ";
            break;
        case SupportedAdTypes::Interstitial:
            cursor = &interCursor;
            line = "AdsManager Got Inter loaded from index: ";
            break;
        case SupportedAdTypes::Rewarded:
            cursor = &rewardCursor;
            line = "AdsManager Got Reward loaded from index: ";
            break;
        case SupportedAdTypes::None:
            return nullptr;
    }
    IAdsManager* fallback = nullptr;
    for (int i = 0; i < count; ++i) {
        IAdsManager& source = *adsManagers[static_cast<std::size_t>(i)];
        if (!Loaded(source, adType)) continue;
        // Only a source past the cursor ends the walk. Loaded ones at or before it are remembered,
        // each replacing the one before, so the last of them is the fallback.
        if (i > *cursor) {
            *cursor = i;
            LogUtils::Log(line, i, " ads: ", AdvertiserTypeName(source.IsAdsType()));
            return &source;
        }
        fallback = &source;
    }
    // Nothing beyond the cursor: serve the last loaded one before it again, while the cursor
    // moves on towards the wrap.
    ++*cursor;
    // With three sources of which only index 0 is loaded, the first call sets the cursor to 0, the
    // next two serve index 0 as the fallback while the cursor goes to 1 and 2, and the fourth
    // wraps and finds it normally. The index logged here is the cursor, not the position of the
    // source served.
    LogUtils::Log("AdsManager Use current ", *cursor, " ads: ", SupportedAdTypesName(adType));
    return fallback;
}

// Draws one loaded source with a chance in proportion to its Weight(). Each candidate holds the
// running total up to and including itself, so one random number picks the source without a second
// sum.
IAdsManager* BaseMobileAdsSDKManager::SelectByWeight(SupportedAdTypes adType) {
    if (IsAdsListEmpty()) return nullptr;
    // Kept between calls so that a draw allocates nothing once the list has been seen. The
    // running total is 64-bit: 32-bit weights cannot overflow it.
    weightCandidates_.clear();
    std::int64_t total = 0;
    for (const std::shared_ptr<IAdsManager>& source : adsManagers) {
        if (!Loaded(*source, adType)) continue;
        total += source->Weight();
        // The candidates hold raw pointers that adsManagers keeps alive. They stay in the member
        // after the call, so nothing may read them before the next draw has cleared and refilled
        // the list.
        weightCandidates_.push_back({source.get(), total});
    }
    // With nothing loaded the total is 0 and there are no candidates, so whatever is drawn the
    // loop below ends in null.
    const std::int64_t r = KitRandom::Range64(0, total);
    // The walk serves only the log, so it is skipped as a whole when logging is off.
    if (LogUtils::Enabled()) {
        for (const WeightCandidate& c : weightCandidates_)
            LogUtils::Log(AdvertiserTypeName(c.source->IsAdsType()), " weight ", c.cumulative);
    }
    for (const WeightCandidate& c : weightCandidates_) {
        // The first total above r wins. Weights 30 and 70 give totals 30 and 100: r = 29 picks the
        // first source, r = 30 the second. A source of weight 0 repeats the total before it and so
        // is passed over.
        if (c.cumulative <= r) continue;
        LogUtils::Log("AdsManager SHOW AD FROM: ", AdvertiserTypeName(c.source->IsAdsType()),
                      " weight ", r);
        return c.source;
    }
    return nullptr;
}

// Percent mediation ignores isNext, since the draw has no cursor. Without settings the order rule
// applies.
IAdsManager* BaseMobileAdsSDKManager::Select(SupportedAdTypes adType, bool isNext) {
    if (adSettings && adSettings->mediationMode == MediationMode::PercentMediation)
        return SelectByWeight(adType);
    return SelectByOrder(adType, isNext);
}

// Select with an age limit: a stale ad is dropped from its source and the selection runs again, so
// the next choice may be another source. A limit of 0 or less turns the check off. Interstitials
// and rewarded videos come through here; banners use Select directly.
IAdsManager* BaseMobileAdsSDKManager::SelectFresh(SupportedAdTypes adType, bool isNext) {
    IAdsManager* source = Select(adType, isNext);
    const double ttl = source ? AdKitPrefs::AdTtlSeconds() : 0.0;
    if (ttl <= 0.0) return source;
    // Each pass drops one stale ad, so the walk ends within the number of sources.
    for (std::size_t pass = 0; source && pass <= adsManagers.size(); ++pass) {
        // A source that cannot tell the age of its ad is served as it is. An ad exactly as old as
        // the limit still counts as fresh.
        const std::optional<double> age = source->LoadedAge(adType);
        if (!age || *age <= ttl) return source;
        LogUtils::LogWarning("AdsManager dropped an expired ", SupportedAdTypesName(adType), " of ",
                             AdvertiserTypeName(source->IsAdsType()), ", loaded ",
                             static_cast<std::int64_t>(*age), " s ago");
        source->DropLoaded(adType);
        // With isNext each new selection also moves the rotation cursor, so a dropped ad uses up a
        // turn.
        source = Select(adType, isNext);
    }
    return source;
}

// Drives the delayed tasks and the watch over open shows. Nothing set up through After runs unless
// this is called regularly.
void BaseMobileAdsSDKManager::Update() {
    if (!tasks_.empty()) {
        const std::int64_t now = MonotonicTicks();
        // Due tasks are moved out of tasks_ before any of them runs, because a task may call
        // After, which appends to tasks_ and could invalidate a walk over it. A task added that
        // way waits for a later Update. Due tasks run in the order they were added, not by due
        // time.
        std::vector<Task> due;
        std::erase_if(tasks_, [&](Task& task) {
            if (task.due > now) return false;
            due.push_back(std::move(task));
            return true;
        });
        for (Task& task : due)
            if (task.run) task.run();
    }
    // The limit is a stored text: read only while a show is out, not in every frame.
    if (showWatch_->Pending() > 0)
        showWatch_->Check(MonotonicTicks(), AdKitPrefs::ShowWatchdogSeconds());
}

// 1.5 seconds become 15,000,000 ticks. A delay of 0 or less does not run the task at once: it is
// due at the next Update.
void BaseMobileAdsSDKManager::After(double seconds, std::function<void()> task) {
    const auto delay = static_cast<std::int64_t>(seconds * static_cast<double>(kTicksPerSecond));
    tasks_.push_back({MonotonicTicks() + delay, std::move(task)});
}

// --- Interstitials ----------------------------------------------------------------------------

bool BaseMobileAdsSDKManager::CanShowAds() {
    // The gate for interstitials and banners; rewarded videos do not ask it, so they still play
    // after ads are removed. Removal is tested first and wins over the level.
    if (StorePref::IsRemovedAds()) {
        LogUtils::LogError("======== Ads Removed  ======");
        return false;
    }
    const int level = StorePref::LevelShowAds();
    // A required level of 0 or less means no level gate. With 5 required, level 4 is refused and
    // level 5 passes.
    if (level <= 0) return true;
    const int current = StorePref::CurrentLevel();
    if (current >= level) return true;
    LogUtils::LogError("======== Need level ", level, " to show ads, current level: ", current,
                       " ======");
    return false;
}

// Runs the checks in a fixed order: removal and level, the gap, the cap, then a house ad if one is
// due, then the network sources. A refusal answers the callback with false at once. After a
// handover the callback belongs to the show watch's wrapper.
void BaseMobileAdsSDKManager::ShowInterstitial(AdsEventHandler callback, bool isNext) {
    if (!CanShowAds() || !adSettings) {
        if (callback) callback(false);
        return;
    }
    // 0 means that no network interstitial has been shown yet, so the first one does not wait.
    if (lastInterstitialTicks > 0) {
        const std::int64_t elapsed = (LocalTicks() - lastInterstitialTicks) / kTicksPerSecond;
        const int wait = StorePref::TimeShowAds();
        // The elapsed time is rounded down to seconds, so with a wait of 30 a request after 29.9
        // seconds counts as 29 and is refused.
        if (elapsed < wait) {
            LogUtils::Log("AdsManager can't show. Time: ", elapsed, ". Ads will show after: ", wait,
                          " seconds");
            if (callback) callback(false);
            return;
        }
    }
    // A capped placement is refused as the gap refuses.
    if (!caps_.Allows(SupportedAdTypes::Interstitial, placement_, LocalSeconds())) {
        if (callback) callback(false);
        return;
    }

    // House ads count toward neither the gap nor the network count.
    if (IAdsManager* house = defaultAds.get(); house && house->InterLoaded()) {
        // With DftAdsCount at 3, three network interstitials must go out before a loaded house ad
        // takes the fourth request. At high level a loaded house ad goes first every time and the
        // network count is left alone.
        const bool due =
            StorePref::DftAdsISHighLevel() || networkInterCount >= StorePref::DftAdsCount();
        if (due) {
            if (!StorePref::DftAdsISHighLevel()) networkInterCount = 0;
            // House ads do count toward the placement's cap, unlike the gap. The callback is moved
            // only inside this branch, which returns, so the network path below still owns it when
            // no house ad is due.
            caps_.Count(SupportedAdTypes::Interstitial, placement_, LocalSeconds());
            ShowWatch::Wrapped wrapped =
                showWatch_->Wrap(*house, SupportedAdTypes::Interstitial, placement_,
                                 std::move(callback), nullptr, false, MonotonicTicks());
            house->ShowInter(std::move(wrapped.close));
            showWatch_->Returned(wrapped.id);
            return;
        }
    }

    IAdsManager* source = SelectFresh(SupportedAdTypes::Interstitial, isNext);
    if (!source) {
        // The size is read before the callback runs, as that is the caller's code and might change
        // the list. The callback hears of the failure before the listeners do.
        const std::size_t count = adsManagers.size();
        LogUtils::Log("AdsManager Failed Show Inter from: ", count, " ads");
        if (callback) callback(false);
        if (HasListeners())
            ReportAdsAction("FailedInter", log_detail::Join("TotalInterAds: ", count));
        return;
    }
    ++networkInterCount;
    // Read before the show, so the report at the end does not have to ask the source again after
    // handing it control.
    const AdvertiserType type = source->IsAdsType();
    LogUtils::Log("AdsManager Interstitial loaded from ", AdvertiserTypeName(type),
                  ", callback: ", static_cast<bool>(callback));
    // The gap runs from the handover, not from the close. It is set before the editor branch, so
    // the gap also applies in the editor, while the cap is counted after it and stays unused
    // there.
    lastInterstitialTicks = LocalTicks();
    if (InEditor()) {
        if (callback) callback(true);
        LogUtils::LogError(" Ignore Close Inter Ads by Editor ", PlatformText());
        return;
    }
    caps_.Count(SupportedAdTypes::Interstitial, placement_, LocalSeconds());
    // Wrap must come first: it takes the callback and returns the close handler given to the
    // source. After the source's call has come back, Returned gets the id of the same show. House,
    // interstitial and rewarded shows all keep this order.
    ShowWatch::Wrapped wrapped =
        showWatch_->Wrap(*source, SupportedAdTypes::Interstitial, placement_, std::move(callback),
                         nullptr, true, MonotonicTicks());
    source->ShowInter(std::move(wrapped.close));
    showWatch_->Returned(wrapped.id);
    if (HasListeners()) {
        ReportAdsAction("SuccessInter", log_detail::Join("TotalInterAds: ", adsManagers.size(),
                                                         " - AdsType: ", AdvertiserTypeName(type)));
    }
}

void BaseMobileAdsSDKManager::ActionInter(const std::optional<std::string>& eventName,
                                          AdsEventHandler callback) {
    if (StorePref::EventInterAccepts(eventName)) {
        // Names the request for the caps, the watch and the reports until ShowInterstitial
        // returns. A close can come later than that, which is why the placement is handed to Wrap
        // and not looked up in placement_ then.
        PlacementScope placement(placement_, eventName);
        ShowInterstitial(std::move(callback), false);
        return;
    }
    if (callback) callback(false);
    LogUtils::LogWarning("AdsManager disable show inter ");
}

// Tells whether an ad is loaded, not whether a show would pass: removal, level, gap, cap and age
// are not checked. The house ad counts only at high level, because otherwise it also depends on
// the network count.
bool BaseMobileAdsSDKManager::InterstitialIsReady() {
    if (defaultAds && StorePref::DftAdsISHighLevel() && defaultAds->InterLoaded()) return true;
    for (const std::shared_ptr<IAdsManager>& source : adsManagers)
        if (source->InterLoaded()) return true;
    return false;
}

// --- Rewarded videos --------------------------------------------------------------------------

void BaseMobileAdsSDKManager::ShowRewardedVideo(AdsEventHandler callback,
                                                RewardEventHandler rewardCallback, bool isNext) {
    // Rewarded videos skip CanShowAds, the gap and the house ads. Missing settings, the cap and
    // the lack of a loaded source are what can refuse them.
    if (!adSettings) {
        FailReward(callback, rewardCallback);
        return;
    }
    if (!caps_.Allows(SupportedAdTypes::Rewarded, placement_, LocalSeconds())) {
        FailReward(callback, rewardCallback);
        return;
    }
    IAdsManager* source = SelectFresh(SupportedAdTypes::Rewarded, isNext);
    if (!source) {
        const std::size_t count = adsManagers.size();
        FailReward(callback, rewardCallback);
        LogUtils::Log("AdsManager Failed Show Reward Video from: ", count, " ads");
        if (HasListeners())
            ReportAdsAction("FailedReward", log_detail::Join("TotalRewardAds: ", count));
        return;
    }
    const AdvertiserType type = source->IsAdsType();
    LogUtils::Log("AdsManager Rewarded video loaded from ", AdvertiserTypeName(type),
                  ", callback: ", static_cast<bool>(callback),
                  " - rewardCallback: ", static_cast<bool>(rewardCallback));
    if (InEditor()) {
        // The reward is granted as if the video had been watched; there is no close to wait
        // for.
        if (rewardCallback) rewardCallback(true, std::string(), 0.0f);
        LogUtils::LogError(" Ignore Close Reward Ads by Editor ", PlatformText());
        return;
    }
    // Counted just before the handover and after the editor branch, so simulated rewards use up no
    // cap.
    caps_.Count(SupportedAdTypes::Rewarded, placement_, LocalSeconds());
    ShowWatch::Wrapped wrapped =
        showWatch_->Wrap(*source, SupportedAdTypes::Rewarded, placement_, std::move(callback),
                         std::move(rewardCallback), true, MonotonicTicks());
    source->ShowReward(std::move(wrapped.close), std::move(wrapped.reward));
    showWatch_->Returned(wrapped.id);
    if (HasListeners()) {
        ReportAdsAction("SuccessReward",
                        log_detail::Join("TotalRewardAds: ", adsManagers.size(),
                                         " - AdsType: ", AdvertiserTypeName(type)));
    }
}

void BaseMobileAdsSDKManager::ActionReward(const std::optional<std::string>& eventName,
                                           AdsEventHandler callback,
                                           RewardEventHandler rewardCallback) {
    if (StorePref::EventRewardAccepts(eventName)) {
        PlacementScope placement(placement_, eventName);
        ShowRewardedVideo(std::move(callback), std::move(rewardCallback), false);
        return;
    }
    // An event name that is not accepted still answers both callbacks, so a caller waiting for the
    // reward is not left hanging.
    FailReward(callback, rewardCallback);
    LogUtils::LogWarning("AdsManager disable show rewardvideo");
}

bool BaseMobileAdsSDKManager::RewardVideoIsReady() {
    for (const std::shared_ptr<IAdsManager>& source : adsManagers)
        if (source->RewardLoaded()) return true;
    return false;
}

// --- Banners ----------------------------------------------------------------------------------

void BaseMobileAdsSDKManager::ShowBanner(bool isNext) {
    // Banners have no callback, so a refusal is silent. They are subject to removal and level but
    // not to the gap, the caps or the age limit.
    if (!CanShowAds() || !adSettings) return;
    // Every source is hidden first, because the banner on screen may belong to another source than
    // the one chosen next. If none is loaded, the old banner therefore stays hidden.
    HideBanner();
    IAdsManager* source = Select(SupportedAdTypes::Banner, isNext);
    const std::size_t count = adsManagers.size();
    if (!source) {
        LogUtils::Log("AdsManager Failed Show Banner: ", count, " ads");
        if (HasListeners())
            ReportAdsAction("FailedBaner", log_detail::Join("TotalBannerAds: ", count));
        return;
    }
    const AdvertiserType type = source->IsAdsType();
    LogUtils::Log("AdsManager Banner loaded from ", AdvertiserTypeName(type));
    // A banner does not go through the show watch, so its paid event is sent here, when the source
    // answers that it showed one.
    if (source->ShowBanner()) ReportPaid(*source, SupportedAdTypes::Banner, placement_);
    if (HasListeners()) {
        ReportAdsAction("SuccessBaner", log_detail::Join("TotalBannerAds: ", count,
                                                         " - AdsType: ", AdvertiserTypeName(type)));
    }
}

void BaseMobileAdsSDKManager::HideBanner() {
    if (IsAdsListEmpty() || !adSettings) return;
    // Goes by index and reads the size again on each pass, so the loop stays valid even if the
    // list changes during a source's call.
    for (std::size_t i = 0; i < adsManagers.size(); ++i)
        adsManagers[i]->HideBanner();
}

bool BaseMobileAdsSDKManager::BannerIsReady() {
    for (const std::shared_ptr<IAdsManager>& source : adsManagers)
        if (source->BannerLoaded()) return true;
    return false;
}

void BaseMobileAdsSDKManager::RemoveAds(bool remove) {
    (void)StorePref::Store().SetInt(StorePref::REMOVE_ADS_KEY, remove ? 1 : 0);
    // The flag is stored first, so a ShowBanner that follows is already refused. Taking the
    // removal back does not bring the banner up by itself.
    if (remove) HideBanner();
}

// --- Reports ----------------------------------------------------------------------------------

void BaseMobileAdsSDKManager::ReportAdsAction(const std::string& action,
                                              const std::string& message) {
    // Over a copy: a listener may add or remove listeners while it hears a report, and every
    // listener registered when the report began hears it. A listener that throws stops the
    // loop, and the failure reaches the caller.
    const std::vector<std::shared_ptr<IAnalyticListener>> listeners = analyticListeners;
    for (const std::shared_ptr<IAnalyticListener>& listener : listeners)
        listener->LogAdEvent(action, message, placement_);
}

// Null is ignored. A listener added twice hears each report twice and needs two removals.
void BaseMobileAdsSDKManager::addAnalyticListener(std::shared_ptr<IAnalyticListener> listener) {
    if (listener) analyticListeners.push_back(std::move(listener));
}

void BaseMobileAdsSDKManager::removeAnalyticListener(
    const std::shared_ptr<IAnalyticListener>& listener) {
    for (auto it = analyticListeners.begin(); it != analyticListeners.end(); ++it) {
        if (*it != listener) continue;
        analyticListeners.erase(it);
        // The erase makes the iterator invalid, so the walk must stop here.
        return;
    }
}

}  // namespace MobileAdsSDK
