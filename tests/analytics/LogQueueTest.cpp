// The hit queue against a loopback collector: the queue time of a resent hit, one "qt" however
// often a hit is resent, one batch per frame, an idle queue that says nothing, and a scene
// change that loses what was queued.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Collector.h"
#include "analytics/AnalyticData.h"
#include "analytics/GoogleAnalytics.h"
#include "analytics/LogQueue.h"
#include "engine/Engine.h"
#include "engine/Time.h"
#include "support/EngineFixture.h"

using analytics_testing::AnalyticsTest;
using analytics_testing::Fields;
using analytics_testing::LogLines;
using analytics_testing::Value;
using AnalyticsSDK::AnalyticData;
using AnalyticsSDK::GoogleAnalytics;
using AnalyticsSDK::LogQueue;
using testing_support::TestEngine;

namespace {

// Checks the queue that posts hits and resends the ones that failed, by scripting the collector's
// failures and moving the engine's clock. A hit given to SendData is posted without a queue time;
// if the post fails, it enters the queue with the time it was first handed over and a frame
// number. A later frame takes the hits that share the front's frame number and posts them again
// with "qt". FailNext has to come before the send it should fail, and the tests read the queue's
// front directly between steps.
AnalyticData Hit(const std::string& id) {
    AnalyticData data;
    data.AddField("t", "event");
    data.AddField("ea", id);
    return data;
}

class LogQueueTest : public AnalyticsTest {
  protected:
    // The queue on its object, made as the client makes it.
    static LogQueue& MakeQueue(TestEngine& t) {
        return t.engine.world().CreateObject(LogQueue::OBJECT_NAME).AddComponent<LogQueue>();
    }
    // Moves the clock so that the next frame begins at `seconds` since start.
    static void NextFrameAt(TestEngine& t, double seconds) {
        // The step itself adds one target frame, so that much is left out of the jump. At 2.0 s
        // with frames of 0.1 s, reaching 4.5 s means advancing 2.4 s and letting the step add the
        // rest.
        t.clock->Advance(seconds - engine::Time::realtimeSinceStartup() -
                         t.engine.application().TargetFrameSeconds());
    }
};

TEST_F(LogQueueTest, AResentHitCarriesTheWholeSecondsItWaitedTimes1000) {
    TestEngine t;
    LogQueue& queue = MakeQueue(t);
    t.Step();
    collector.FailNext(1);
    // Goes to exactly 10.2 s with no frame taken off, because SendData is called right here and
    // not from the next frame.
    t.clock->Advance(10.2 - engine::Time::realtimeSinceStartup());
    queue.SendData(Hit("late"));
    ASSERT_TRUE(t.StepUntilNetwork([&] { return !queue.queue.empty(); }));
    EXPECT_FLOAT_EQ(queue.queue.front().time, 10.2f);
    EXPECT_EQ(queue.queue.front().frame + 1, engine::Time::frameCount())
        << "queued one frame after its request ended";

    // 13.9 - 10.2 is 3.7 s of waiting, of which 3 whole seconds count, giving "3000" below.
    NextFrameAt(t, 13.9);
    t.Step();
    EXPECT_TRUE(queue.queue.empty());
    ASSERT_TRUE(collector.WaitFor(t, 2));
    const auto hits = collector.Hits();
    EXPECT_FALSE(Value(hits[0], "qt"));
    // Compares the whole field list, so an extra or misplaced field would fail as well as a wrong
    // value.
    EXPECT_EQ(hits[1], (Fields{{"t", "event"}, {"ea", "late"}, {"qt", "3000"}}));
}

TEST_F(LogQueueTest, AHitResentTwiceCarriesOneQueueTimeWithTheLaterValue) {
    TestEngine t;
    LogQueue& queue = MakeQueue(t);
    collector.FailNext(2);
    queue.SendData(Hit("twice"));
    ASSERT_TRUE(t.StepUntilNetwork([&] { return !queue.queue.empty(); }));
    NextFrameAt(t, 1.5);
    t.Step();  // the first resend
    ASSERT_TRUE(t.StepUntilNetwork([&] { return !queue.queue.empty(); }));
    EXPECT_FLOAT_EQ(queue.queue.front().time, 0.0f) << "the first hand-over time is kept";
    // The second resend still counts from the hand-over at 0 s, so it says 4000; counted from the
    // first resend at 1.5 s it would say 3000. The exact field list below also shows that the old
    // "qt" was replaced, not joined by another.
    NextFrameAt(t, 4.5);
    t.Step();  // the second
    ASSERT_TRUE(collector.WaitFor(t, 3));
    const auto hits = collector.Hits();
    EXPECT_EQ(Value(hits[1], "qt"), "1000");
    EXPECT_EQ(hits[2], (Fields{{"t", "event"}, {"ea", "twice"}, {"qt", "4000"}}));
}

TEST_F(LogQueueTest, EachFrameResendsTheHitsThatFailedInOneFrame) {
    TestEngine t;
    GoogleAnalytics::SetIsLogger(true);
    LogQueue& queue = MakeQueue(t);
    // Enqueue is called directly with made-up frame numbers, since only their being equal or
    // different decides what goes out together.
    for (const char* id : {"a", "b", "c"})
        queue.Enqueue(Hit(id), 500, 0.0f);
    queue.Enqueue(Hit("d"), 501, 0.0f);
    LogLines log;
    t.Step();
    ASSERT_EQ(queue.queue.size(), 1u);
    EXPECT_EQ(queue.queue.front().frame, 501);
    EXPECT_EQ(t.engine.web().active(), 3u) << "the batch of frame 500 went out in one frame";
    t.Step();
    EXPECT_TRUE(queue.queue.empty());
    // A third step on the empty queue: the count of exactly 2 below shows one log line for each
    // batch and none for this frame.
    t.Step();
    EXPECT_EQ(log.Count("[Info] UA: Sending queued messages."), 2);
    ASSERT_TRUE(collector.WaitFor(t, 4));
    t.Steps(2);
    EXPECT_TRUE(queue.queue.empty()) << "all four succeeded";
    std::vector<std::string> sent;
    for (const Fields& hit : collector.Hits())
        sent.push_back(Value(hit, "ea").value_or("?"));
    std::sort(sent.begin(), sent.end());  // posts on their own connections arrive in any order
    EXPECT_EQ(sent, (std::vector<std::string>{"a", "b", "c", "d"}));
    // The hits were queued with time 0 and sent within the first frames, so less than one whole
    // second had passed.
    for (const Fields& hit : collector.Hits())
        EXPECT_EQ(Value(hit, "qt"), "0");
}

TEST_F(LogQueueTest, AnEmptyQueueDoesNothingAndSaysNothing) {
    TestEngine t;
    // Logging is switched on so that the empty log means the queue had nothing to say, not that it
    // was muted.
    GoogleAnalytics::SetIsLogger(true);
    MakeQueue(t);
    LogLines log;
    t.Steps(10);
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(collector.count(), 0u);
    EXPECT_EQ(t.engine.web().active(), 0u);
}

TEST_F(LogQueueTest, HitsStillQueuedAtASceneChangeAreNeverSent) {
    TestEngine t;
    t.engine.scenes().Register("Next", [](engine::World&) { return engine::Status::Ok(); });
    GoogleAnalytics::InitSDK("UA-123456789-1", "", false, false, true);
    // Init posts a hit of its own; waiting for it here keeps it out of the failures set up below.
    ASSERT_TRUE(collector.WaitFor(t, 1));
    GoogleAnalytics::SetQueueLogs(true);
    // Every later send fails, so what is queued stays queued.
    collector.FailNext(1000);
    GoogleAnalytics::LogEvent("Queue", "Lost", 0);
    // This pointer is good only until the scene change destroys the object, so the later checks
    // look the queue up again.
    auto* queue = t.engine.world().FindObjectOfType<LogQueue>();
    ASSERT_NE(queue, nullptr);
    ASSERT_TRUE(t.StepUntilNetwork([&] { return !queue->queue.empty(); }));
    ASSERT_TRUE(t.engine.scenes().LoadScene("Next").ok());
    t.Step();
    EXPECT_EQ(t.engine.world().FindObjectOfType<LogQueue>(), nullptr);
    const std::size_t atChange = collector.count();
    t.Steps(30);
    // Lets requests already out finish before counting; one resend may have left just before the
    // change, hence the + 1.
    ASSERT_TRUE(t.StepUntilNetwork([&] { return t.engine.web().active() == 0; }));
    EXPECT_LE(collector.count(), atChange + 1) << "at most the request already in flight";

    // The next queued hit makes a new queue; nothing of the old one comes after it.
    collector.AnswerOkFromNow();
    GoogleAnalytics::LogEvent("Queue", "Found", 0);
    ASSERT_NE(t.engine.world().FindObjectOfType<LogQueue>(), nullptr);
    const std::size_t found = collector.count() + 1;
    ASSERT_TRUE(collector.WaitFor(t, found));
    t.Steps(10);
    const auto hits = collector.Hits();
    ASSERT_EQ(hits.size(), found);
    EXPECT_EQ(Value(hits.back(), "ea"), "Found");
    // Starts past the one request that may have been in flight. With atChange 3, hits 0 to 2 came
    // before the change, 3 may be the late one, and from 4 on none may be "Lost".
    for (std::size_t i = atChange + 1; i < hits.size(); ++i)
        EXPECT_NE(Value(hits[i], "ea"), "Lost") << i;
}

}  // namespace
