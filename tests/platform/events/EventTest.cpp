// Process-wide SDK events and next-frame work: what the ad SDK stand-ins deliver through.
#include "platform/events/Event.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/events/Defer.h"
#include "support/EngineFixture.h"

namespace {

using platform::events::Event;
using platform::events::Subscription;

// Checks that an event calls its handlers for as long as their Subscription objects live, and that
// deferred work runs at the next engine step. Handlers append to a list or raise a counter, so
// each expectation compares the exact calls and, where it matters, their order.
TEST(Event, HandlersAreCalledInOrderWhileTheirSubscriptionsLive) {
    Event<int> event;
    std::vector<std::string> calls;
    Subscription a = event.Subscribe([&](int v) { calls.push_back("a" + std::to_string(v)); });
    {
        Subscription b = event.Subscribe([&](int v) { calls.push_back("b" + std::to_string(v)); });
        event.Raise(1);
    }
    event.Raise(2);
    a.Reset();
    // A second Reset on the same subscription must do nothing.
    a.Reset();
    event.Raise(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "a2"}));
    EXPECT_EQ(event.HandlerCount(), 0u);
}

TEST(Event, AHandlerMayAddAndRemoveOthersWhileItRuns) {
    Event<> event;
    std::vector<std::string> calls;
    // Held in optionals declared before the first handler, so that the handler can drop or create
    // a subscription from inside a raise.
    std::optional<Subscription> second;
    std::optional<Subscription> added;
    Subscription first = event.Subscribe([&] {
        calls.push_back("first");
        second.reset();  // not called later in this raise
        // The check on added keeps the second raise from subscribing again, so that raise yields
        // exactly "first" and "added".
        if (!added) added = event.Subscribe([&] { calls.push_back("added"); });
    });
    second = event.Subscribe([&] { calls.push_back("second"); });
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"})) << "one added waits for the next raise";
    event.Raise();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "first", "added"}));
}

TEST(Event, ClearRemovesEveryHandlerAndSubscriptionsMayOutliveTheirEvent) {
    Subscription kept;
    int calls = 0;
    {
        Event<> event;
        kept = event.Subscribe([&] { ++calls; });
        event.Clear();
        event.Raise();
        // Clear leaves the event usable: the raise before this line calls nothing and the one
        // after it calls this handler, which makes the total of 1.
        Subscription again = event.Subscribe([&] { ++calls; });
        event.Raise();
    }
    kept.Reset();  // its event is gone: nothing to remove, nothing to break
    EXPECT_EQ(calls, 1);
}

TEST(Defer, WorkRunsInTheNextFrameInOrderAndWorkDeferredThenWaitsAFrameMore) {
    testing_support::TestEngine t;
    std::vector<std::string> calls;
    platform::events::Defer([&] {
        calls.push_back("one");
        // Deferred from inside running work, so it must not join the frame in progress: "three"
        // appears only after the second step.
        platform::events::Defer([&] { calls.push_back("three"); });
    });
    platform::events::Defer([&] { calls.push_back("two"); });
    EXPECT_TRUE(calls.empty()) << "never inside the call";
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two"}));
    t.Step();
    EXPECT_EQ(calls, (std::vector<std::string>{"one", "two", "three"}));
}

}  // namespace
