// AdapterRules: the rules that the network adapters share: which ids are blank, how many times
// a failed load is tried again, and how a show that cannot start answers.
#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "ads/core/AdsCallbacks.h"

namespace MobileAdsSDK {

/// An id that switches its format off: the empty text or exactly "disable" (ids are trimmed
/// when read; "Disable" is an id like any other).
[[nodiscard]] inline bool IsBlankId(std::string_view id) {
    return id.empty() || id == "disable";
}

/// Whether a failed load is tried again: while `currentRetry` is below `budget` it counts one
/// more retry and answers true; at the budget it answers false and leaves the count.
[[nodiscard]] inline bool TakeRetry(int& currentRetry, int budget) {
    if (currentRetry >= budget) return false;
    ++currentRetry;
    return true;
}

/// TakeRetry with the kit's budget "MAX_RETRY_ADS", read now.
[[nodiscard]] bool TakeRetry(int& currentRetry);

/// Seconds before retry number `retry` (1 for the first) with "RETRY_PACING" on: 2, 4, 8, 16,
/// 32, then 64 for every later one, before jitter.
[[nodiscard]] double RetryDelay(int retry);

/// Asks again after a failed load that TakeRetry let through as retry number `retry`: at once,
/// or with "RETRY_PACING" on after RetryDelay(retry) seconds and up to a fifth more at random,
/// on the kit's clock.
void RetryLoad(int retry, std::function<void()> request);

/// An SDK callback that calls `handler` on `target` while it lives: SDK objects that an
/// adapter part owns must not own it back.
template <typename T, typename... Args>
[[nodiscard]] std::function<void(Args...)> BindWeak(std::weak_ptr<T> target,
                                                    void (T::*handler)(Args...)) {
    return [target, handler](Args... args) {
        if (auto t = target.lock()) (t.get()->*handler)(args...);
    };
}

/// A show that cannot start: `callback(false)` if given; false.
bool RefuseShow(const AdsEventHandler& callback);
/// A video that cannot start: `callback(false)`, then `rewardCallback(false, "", 0)`, each if
/// given; false.
bool RefuseShow(const AdsEventHandler& callback, const RewardEventHandler& rewardCallback);

}  // namespace MobileAdsSDK
