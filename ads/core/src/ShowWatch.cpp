/*
 * Tracks each show from the moment its callbacks are wrapped until it ends. Wrap stores the
 * caller's handlers in a record and returns closures that lead to OnClose and OnReward; a handler
 * is taken out of the record before it runs, so it cannot run twice. The order is Wrap, the
 * source's show call, then Returned with the same id, while Check is called with the current time
 * to end overdue shows. The closures share ownership of the record, so a late event still finds
 * its flags after the list has forgotten the show.
 */
#include "ShowWatch.h"

#include <algorithm>
#include <utility>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/LogUtils.h"

namespace MobileAdsSDK {

namespace {

constexpr double kTicksPerSecond = 10'000'000.0;
constexpr std::size_t kMostWatched = 256;

std::string Describe(IAdsManager& source, SupportedAdTypes format) {
    return AdvertiserTypeName(source.IsAdsType()) + " " + SupportedAdTypesName(format);
}

}  // namespace

// The watch must be owned by a shared_ptr: otherwise weak_from_this is empty and the returned
// callbacks do nothing.
ShowWatch::Wrapped ShowWatch::Wrap(IAdsManager& source, SupportedAdTypes format,
                                   std::string placement, AdsEventHandler close,
                                   RewardEventHandler reward, bool watched, std::int64_t nowTicks) {
    auto show = std::make_shared<Show>();
    show->id = nextId_++;
    // A bare pointer that even a late close follows for its log text, so the source must outlive
    // the events of its shows.
    show->source = &source;
    show->format = format;
    show->placement = std::move(placement);
    show->close = std::move(close);
    show->reward = std::move(reward);
    show->startedAt = nowTicks;
    // Read before the source is asked to show anything, so that PutOnScreen can later see whether
    // the count moved.
    show->impressionsAtStart = source.ImpressionCount(format);
    show->watched = watched;
    // A source that drops shows it replaces, with the watchdog off, would leave them here for
    // good; past a bound the oldest is forgotten (its callbacks still reach the caller).
    if (shows_.size() >= kMostWatched) shows_.erase(shows_.begin());
    shows_.push_back(show);

    // The source may keep the callbacks longer than the kit lives: they hold the watch weakly.
    std::weak_ptr<ShowWatch> self = weak_from_this();
    Wrapped wrapped;
    wrapped.id = show->id;
    wrapped.close = [self, show](bool success) {
        if (auto watch = self.lock()) watch->OnClose(show, success);
    };
    if (format == SupportedAdTypes::Rewarded) {
        wrapped.reward = [self, show](bool success, const std::string& type, float amount) {
            if (auto watch = self.lock()) watch->OnReward(show, success, type, amount);
        };
    }
    return wrapped;
}

void ShowWatch::Returned(std::uint64_t id) {
    for (const std::shared_ptr<Show>& show : shows_)
        if (show->id == id) show->insideCall = false;
    // A show that ended inside the call (a refusal) is kept only for that call's reward.
    std::erase_if(shows_, [](const std::shared_ptr<Show>& show) {
        // The sweep takes every ended show, not just `id`. The flag is cleared because closures
        // may still hold the record after it leaves the list.
        if (!show->ended) return false;
        show->insideCall = false;
        return true;
    });
}

void ShowWatch::Check(std::int64_t nowTicks, double limitSeconds) {
    if (shows_.empty() || limitSeconds <= 0.0) return;
    // With a limit of 30 s this is 300,000,000 ticks, so a show started at tick 50,000,000 is due
    // from tick 350,000,000 on.
    const auto limit = static_cast<std::int64_t>(limitSeconds * kTicksPerSecond);
    // Collected first because the handlers called below may start or close shows and so change
    // shows_ during the walk.
    std::vector<std::shared_ptr<Show>> due;
    for (const std::shared_ptr<Show>& show : shows_)
        if (show->watched && !show->ended && nowTicks - show->startedAt >= limit)
            due.push_back(show);
    for (const std::shared_ptr<Show>& show : due) {
        LogUtils::LogError("AdsManager network fault: ", Describe(*show->source, show->format),
                           " did not close within ", static_cast<int>(limitSeconds),
                           " s; the show is ended");
        // Both flags are set before any handler runs: a close that arrives meanwhile is dropped,
        // and a later reward is not mistaken for one that follows a genuine close.
        show->ended = true;
        show->watchdogEnded = true;
        Forget(*show);
        if (!show->rewarded && show->reward) std::exchange(show->reward, nullptr)(false, "", 0.0f);
        if (AdsEventHandler close = std::exchange(show->close, nullptr)) close(show->rewardEarned);
    }
}

void ShowWatch::OnClose(const std::shared_ptr<Show>& show, bool success) {
    if (show->ended) {
        LogUtils::LogWarning("AdsManager dropped a close after the end of the show: ",
                             Describe(*show->source, show->format));
        return;
    }
    show->ended = true;
    if (!show->insideCall) Forget(*show);
    if (success && PutOnScreen(*show)) {
        kit_.ReportPaid(*show->source, show->format, show->placement);
    } else if (success) {
        LogUtils::LogWarning(
            "AdsManager raised no paid event for a show that put no ad on screen: ",
            Describe(*show->source, show->format));
    }
    // The caller hears the source's own answer, even true for a show whose paid event was
    // withheld.
    if (AdsEventHandler close = std::exchange(show->close, nullptr)) close(success);
}

void ShowWatch::OnReward(const std::shared_ptr<Show>& show, bool success, const std::string& type,
                         float amount) {
    // A refusal inside the show call closes first and then rewards false, as the contract
    // says; a genuine close may also come before the reward on some networks.
    const bool refusal = show->ended && show->insideCall && !success;
    // With close(true) after the show call returned and then reward(true), the reward passes. If
    // both come inside the call, it is dropped, since only a false reward counts as a refusal.
    const bool afterGenuineClose = show->ended && !show->insideCall && !show->watchdogEnded;
    if (show->rewarded || (show->ended && !refusal && !afterGenuineClose)) {
        LogUtils::LogWarning("AdsManager dropped a reward after the end of the show: ",
                             Describe(*show->source, show->format));
        return;
    }
    // Set before the handler runs, so a repeated reward from within it is dropped. Check later
    // passes rewardEarned to the close if the source never sends one.
    show->rewarded = true;
    show->rewardEarned = success;
    if (RewardEventHandler reward = std::exchange(show->reward, nullptr))
        reward(success, type, amount);
}

bool ShowWatch::PutOnScreen(const Show& show) {
    // An unknown count, now or at the start, is taken as shown, so a source that cannot count
    // still gets its paid event. Otherwise 4 then 5 means an ad was seen, and 4 then 4 that none
    // was.
    if (!show.impressionsAtStart) return true;
    const std::optional<std::uint64_t> now = show.source->ImpressionCount(show.format);
    return !now || *now != *show.impressionsAtStart;
}

void ShowWatch::Forget(const Show& show) {
    // Drops the list's share of the record, so the caller must hold its own shared_ptr for the
    // reference to stay valid.
    std::erase_if(shows_, [&](const std::shared_ptr<Show>& s) { return s.get() == &show; });
}

}  // namespace MobileAdsSDK
