// An adapter's pending callback: set outright by a show, taken once by the event that uses it,
// and open to subscribers that add and remove themselves from any thread.
#include "ads/networks/CallbackSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/core/AdsCallbacks.h"

using MobileAdsSDK::AdsEventHandler;
using MobileAdsSDK::CallbackSlot;

namespace {

// Invoke returns whether there was anything to call, and empties the slot as it does so, which is
// what keeps a repeated close event from calling back twice.
TEST(CallbackSlot, AnInvokeTakesWhatIsPendingOnce) {
    CallbackSlot<AdsEventHandler> slot;
    std::vector<std::string> calls;
    EXPECT_FALSE(slot.Invoke(true)) << "nothing pending";
    slot.Set([&](bool ok) { calls.push_back(ok ? "first true" : "first false"); });
    // Set overwrites and does not add, so the first callback is dropped without ever being called.
    slot.Set([&](bool ok) { calls.push_back(ok ? "second true" : "second false"); });
    EXPECT_TRUE(slot.Pending());
    EXPECT_TRUE(slot.Invoke(true));
    EXPECT_FALSE(slot.Invoke(true)) << "a second close calls nothing";
    EXPECT_EQ(calls, std::vector<std::string>{"second true"}) << "a show replaces the slot";
    slot.Set(nullptr);
    EXPECT_FALSE(slot.Pending()) << "an absent callback leaves nothing to call";
}

TEST(CallbackSlot, SubscribersAreCalledInOrderUntilRemoved) {
    CallbackSlot<AdsEventHandler> slot;
    std::vector<int> calls;
    // Add returns the token that Remove needs; the others are discarded here because those
    // subscribers stay.
    const auto one = slot.Add([&](bool) { calls.push_back(1); });
    slot.Add([&](bool) { calls.push_back(2); });
    slot.Remove(one);
    slot.Remove(999);  // unknown: ignored
    slot.Add([&](bool) { calls.push_back(3); });
    EXPECT_TRUE(slot.Invoke(true));
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
}

// Each round adds two subscribers and removes one, with four threads interleaving on the same
// slot.
TEST(CallbackSlot, AddsAndRemovesFromManyThreadsLoseNothing) {
    CallbackSlot<AdsEventHandler> slot;
    std::atomic<int> calls{0};
    constexpr int kThreads = 4;
    constexpr int kRounds = 500;
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        threads.emplace_back([&] {
            for (int r = 0; r < kRounds; ++r) {
                // Weighted so that the total tells the errors apart: 4 times 500 kept subscribers
                // give 2000, one lost makes 1999, and one wrongly left in makes 3000.
                const auto removed = slot.Add([&](bool) { calls += 1000; });
                slot.Add([&](bool) { ++calls; });
                slot.Remove(removed);
            }
        });
    }
    // All threads must be done before the single Invoke, as a subscriber added later would not be
    // counted.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_TRUE(slot.Invoke(true));
    EXPECT_EQ(calls.load(), kThreads * kRounds) << "every kept subscriber once, no removed one";
}

}  // namespace
