/*
 * Plays an ad network from flags that the test sets, recording each call before acting on it. A
 * loaded query stores its answer, and the next show of that format takes it, which is how shows
 * made without asking are counted. A show fails at once, completes at once or parks its callbacks;
 * parked ones leave through the close methods, which pass them to one place where the scripted
 * fault decides whether they run once, twice, later or not at all.
 */
#include "support/ScriptedAdSource.h"

#include <utility>

namespace testing_support {

using MobileAdsSDK::AdsEventHandler;
using MobileAdsSDK::RewardEventHandler;

namespace {

const char* CallName(ScriptedAdSource::Call call) {
    switch (call) {
        case ScriptedAdSource::Call::BannerLoaded:
            return "BannerLoaded";
        case ScriptedAdSource::Call::InterLoaded:
            return "InterLoaded";
        case ScriptedAdSource::Call::RewardLoaded:
            return "RewardLoaded";
        case ScriptedAdSource::Call::ShowBanner:
            return "ShowBanner";
        case ScriptedAdSource::Call::HideBanner:
            return "HideBanner";
        case ScriptedAdSource::Call::ShowInter:
            return "ShowInter";
        case ScriptedAdSource::Call::ShowReward:
            return "ShowReward";
        case ScriptedAdSource::Call::IsAdsType:
            return "IsAdsType";
        case ScriptedAdSource::Call::Weight:
            return "Weight";
    }
    return "?";
}

}  // namespace

void ScriptedAdSource::Record(Call call) {
    ++counts_[static_cast<std::size_t>(call)];
    if (journal_)
        journal_->entries.push_back(MobileAdsSDK::AdvertiserTypeName(type_) + " " + CallName(call));
}

// Reading the answer also clears it, so one query covers one show: query, show, show counts the
// second show as unasked. It starts false, so a first show without a query counts too.
bool ScriptedAdSource::TakeAnswer(bool& answer) {
    if (!answer) ++unaskedShows_;
    return std::exchange(answer, false);
}

bool ScriptedAdSource::BannerLoaded() {
    Record(Call::BannerLoaded);
    // The answer is stored as given; changing the flag afterwards does not turn an asked show into
    // an unasked one.
    return bannerAnswer_ = bannerLoaded;
}

bool ScriptedAdSource::InterLoaded() {
    Record(Call::InterLoaded);
    return interAnswer_ = interLoaded;
}

bool ScriptedAdSource::RewardLoaded() {
    Record(Call::RewardLoaded);
    return rewardAnswer_ = rewardLoaded;
}

bool ScriptedAdSource::ShowBanner() {
    Record(Call::ShowBanner);
    TakeAnswer(bannerAnswer_);
    // Unlike the other formats, a banner is not used up: the flag stays true after a show.
    if (!bannerLoaded) return false;
    bannerVisible_ = true;
    return true;
}

void ScriptedAdSource::HideBanner() {
    Record(Call::HideBanner);
    bannerVisible_ = false;
}

bool ScriptedAdSource::ShowInter(AdsEventHandler callback) {
    Record(Call::ShowInter);
    TakeAnswer(interAnswer_);
    // Clearing the flag sends an expired ad down the same path as one never loaded, and later
    // queries answer false as well.
    if (interLoaded && onShow == OnShow::ExpireAtShow) interLoaded = false;
    if (!interLoaded) {
        if (callback) callback(false);
        return false;
    }
    // Cleared before any callback runs, so a callback that loads the next ad does not have its
    // flag wiped afterwards.
    interLoaded = false;  // used up; the test loads the next one
    if (onShow == OnShow::CloseAtOnce) {
        if (callback) callback(true);
        return true;
    }
    if (pendingInter_) ++replacedShows_;
    pendingInter_ = true;
    interCallback_ = std::move(callback);
    return true;
}

bool ScriptedAdSource::ShowReward(AdsEventHandler callback, RewardEventHandler rewardCallback) {
    Record(Call::ShowReward);
    TakeAnswer(rewardAnswer_);
    if (rewardLoaded && onShow == OnShow::ExpireAtShow) rewardLoaded = false;
    if (!rewardLoaded) {
        if (callback) callback(false);
        if (rewardCallback) rewardCallback(false, std::string(), 0.0f);
        return false;
    }
    rewardLoaded = false;
    if (onShow == OnShow::CloseAtOnce) {
        // A watched video reports its reward before its close, the reverse of the failure path
        // above. `fault` plays no part here, since it acts only on held shows.
        if (rewardCallback) rewardCallback(true, rewardType, rewardAmount);
        if (callback) callback(true);
        return true;
    }
    if (pendingReward_) ++replacedShows_;
    pendingReward_ = true;
    rewardClose_ = std::move(callback);
    rewardCallback_ = std::move(rewardCallback);
    return true;
}

MobileAdsSDK::AdvertiserType ScriptedAdSource::IsAdsType() {
    Record(Call::IsAdsType);
    return type_;
}

int ScriptedAdSource::Weight() {
    Record(Call::Weight);
    return weight_;
}

bool ScriptedAdSource::CloseInter() {
    if (!pendingInter_) return false;
    // Cleared before the callback as well, or a show started from inside it would count as a
    // replaced one.
    pendingInter_ = false;
    // Taken out first: the callback may start the next show on this source.
    Finish(std::exchange(interCallback_, nullptr), nullptr);
    return true;
}

void ScriptedAdSource::Finish(AdsEventHandler done, std::function<void()> reward) {
    // Holds copies of both callbacks, because under Fault::Late it outlives this call. Under
    // Fault::Twice the order is reward, close, reward, close.
    auto calls = [done, reward] {
        if (reward) reward();
        if (done) done(true);
    };
    switch (fault) {
        case Fault::None:
            calls();
            return;
        case Fault::Silent:
            ++silentCloses_;
            return;
        case Fault::Twice:
            ++doubledCloses_;
            calls();
            calls();
            return;
        case Fault::Late:
            ++lateCloses_;
            late_.push_back(calls);
            return;
    }
}

int ScriptedAdSource::DeliverLate() {
    // The list is swapped out first: a callback that closes another show under Fault::Late appends
    // to the new list, to be delivered by the next call, and does not disturb this loop.
    std::vector<std::function<void()>> due = std::exchange(late_, {});
    for (const auto& call : due)
        call();
    return static_cast<int>(due.size());
}

bool ScriptedAdSource::CloseReward(RewardOutcome outcome) {
    if (!pendingReward_) return false;
    pendingReward_ = false;
    AdsEventHandler done = std::exchange(rewardClose_, nullptr);
    RewardEventHandler reward = std::exchange(rewardCallback_, nullptr);
    std::function<void()> rewardCall;
    if (reward && outcome != RewardOutcome::Silent) {
        // Type and amount are copied at the close, not at the show, so a late delivery reports
        // them even if the script has changed since.
        rewardCall = [reward, outcome, type = rewardType, amount = rewardAmount] {
            if (outcome == RewardOutcome::Earned) reward(true, type, amount);
            if (outcome == RewardOutcome::Skipped) reward(false, std::string(), 0.0f);
        };
    }
    Finish(std::move(done), std::move(rewardCall));
    return true;
}

}  // namespace testing_support
