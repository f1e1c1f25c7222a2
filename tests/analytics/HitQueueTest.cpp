// The durable hit queue against a loopback collector, on the engine's injected clock: batches
// within v1's bounds, the per-hit bound, a collector down for ten minutes of game time and the
// retry schedule, 4xx answers never retried, the consent gate, the queue time and the age
// bound, hits kept across a restart, and events the protocol's names refuse.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BatchCollector.h"
#include "analytics/HitQueue.h"
#include "analytics/MeasurementV1Sender.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

using analytics_testing::BatchCollector;
using analytics_testing::Fields;
using analytics_testing::LogLines;
using analytics_testing::Value;
using AnalyticsSDK::ConsentStatus;
using AnalyticsSDK::HitEvent;
using AnalyticsSDK::HitQueue;
using AnalyticsSDK::HitQueueConfig;
using AnalyticsSDK::MeasurementV1Sender;
using testing_support::TempDir;
using testing_support::TestEngine;

namespace {

// Each test runs the hit queue on a TestEngine against a loopback collector and compares what
// arrived with the queue's own counts. StartV1 aims the queue at the collector, Track puts
// numbered hits in the store, and Drain steps frames until the store is empty and no request is
// out. Consent decides when stored hits may leave, so tests that need hits to wait start or switch
// to the default consent and grant it later. Time is the engine's injected clock, which lets hours
// of waiting pass in one call.
constexpr AnalyticsSDK::AnalyticsConsent kGranted{.analytics = ConsentStatus::Granted};

// The number stands before the padding, so the start of a label still tells hits apart: 7 with
// padding "ppp" gives "n7ppp".
HitEvent Numbered(int i, const std::string& padding = "") {
    return {"probe", {{"action", "tick"}, {"label", "n" + std::to_string(i) + padding}}};
}

HitQueue& StartV1(BatchCollector& collector, AnalyticsSDK::AnalyticsConsent consent = kGranted,
                  std::filesystem::path file = {}) {
    // The fixed jitter seed makes the drawn retry waits repeat from run to run. Designated
    // initializers must keep the order in which the config declares its fields.
    return HitQueue::Start(
        {.file = std::move(file),
         .sender = std::make_shared<MeasurementV1Sender>(collector.Url("/batch"), "UA-1-1"),
         .jitterSeed = 7,
         .consent = consent});
}

// Frames until the store is empty and nothing is in flight, waiting on the network between.
bool Drain(TestEngine& t, HitQueue& queue, int maxFrames = 2000) {
    // An empty store alone does not prove the queue idle: hits can leave it by eviction or age
    // while the request that carries them is still out.
    return t.StepUntilNetwork([&] { return queue.store().count() == 0 && !queue.sending(); },
                              maxFrames);
}

// The range is half open: Numbers(0, 3) gives n0, n1 and n2.
std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> labels;
    for (int i = from; i < to; ++i)
        labels.push_back("n" + std::to_string(i));
    return labels;
}

TEST(HitQueue, BatchesCarryAtMost20HitsAnd16KBAndEachHitOnceInOrder) {
    struct Case {
        const char* name;
        int hits;
        std::size_t padding;
        std::vector<std::size_t> batchSizes;
    };
    // The first case meets the count bound, 45 = 20 + 20 + 5. The second meets the byte bound
    // first: seven lines of about 2.1 KB take some 14.7 KB, and an eighth would pass 16 KB.
    const std::vector<Case> cases = {
        {"small hits", 45, 0, {20, 20, 5}},
        // Some 2.1 KB a line: seven fit in 16 KB.
        {"2 KB hits", 16, 2000, {7, 7, 2}},
    };
    // A new collector, engine and queue for each case, so bodies and the sent count start from
    // nothing.
    for (const Case& c : cases) {
        BatchCollector collector;
        TestEngine t;
        HitQueue& queue = StartV1(collector);
        for (int i = 0; i < c.hits; ++i)
            ASSERT_TRUE(HitQueue::Track(Numbered(i, std::string(c.padding, 'p')))) << c.name;
        ASSERT_TRUE(Drain(t, queue)) << c.name;
        std::vector<std::size_t> sizes;
        std::vector<std::string> labels;
        for (const std::string& body : collector.Bodies()) {
            EXPECT_LE(body.size(), 16u * 1024u) << c.name;
            std::size_t start = 0;
            // Walks the body line by line; end - start is the length of one hit without its
            // newline.
            for (std::size_t end; (end = body.find('\n', start)) != std::string::npos;
                 start = end + 1)
                EXPECT_LE(end - start, 8u * 1024u) << c.name;
        }
        for (const auto& batch : collector.Batches()) {
            sizes.push_back(batch.size());
            for (const Fields& hit : batch) {
                // Three characters are enough to name a hit and keep failure output short: padded
                // hit 7 becomes "n7p", hit 12 becomes "n12". The expected labels below are cut the
                // same way.
                labels.push_back(Value(hit, "el").value_or("?").substr(0, 3));
                EXPECT_EQ(Value(hit, "tid"), "UA-1-1");
                EXPECT_EQ(Value(hit, "ea"), "tick");
                EXPECT_TRUE(Value(hit, "qt")) << "every hit says how long it waited";
            }
        }
        EXPECT_EQ(sizes, c.batchSizes) << c.name;
        std::vector<std::string> expected;
        for (int i = 0; i < c.hits; ++i)
            expected.push_back(
                Value({{"el", "n" + std::to_string(i) + std::string(c.padding, 'p')}}, "el")
                    ->substr(0, 3));
        EXPECT_EQ(labels, expected) << c.name;
        EXPECT_EQ(queue.counts().sent, static_cast<std::size_t>(c.hits)) << c.name;
    }
}

TEST(HitQueue, AHitOver8KBIsRefusedWithALogLineAndCountedNeverSentCut) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    HitQueue& queue = StartV1(collector);
    LogLines log;
    // The label alone is longer than 8192 bytes, so the hit is over the bound whatever its other
    // fields add.
    EXPECT_FALSE(HitQueue::Track(Numbered(0, std::string(8200, 'x'))));
    EXPECT_TRUE(log.HasSubstring("over the 8192 a hit may have"));
    EXPECT_EQ(queue.counts().tooLarge, 1u);
    ASSERT_TRUE(HitQueue::Track(Numbered(1)));
    ASSERT_TRUE(Drain(t, queue));
    // Only n1 arrives: the refused hit was neither stored nor cut to fit, and it does not hold up
    // the one after it.
    EXPECT_EQ(collector.Labels(), (std::vector<std::string>{"n1"}));
}

TEST(HitQueue, ACollectorDownForTenMinutesLosesNothingAndTheRetriesFollowTheSchedule) {
    BatchCollector collector;
    TestEngine t;
    t.engine.application().SetTargetFrameRate(10);  // ten minutes in 6000 frames
    // Far more 503 answers than the test can use up, so the collector stays down until
    // AnswerOkFromNow.
    collector.AnswerNext(100'000, 503);
    HitQueue& queue = StartV1(collector);
    std::vector<double> attempts;
    // Notes the game time of each post, so a gap below runs from one post to the next and includes
    // the time the failed request took.
    queue.stageObserver = [&](HitQueue::SendStage stage) {
        if (stage == HitQueue::SendStage::Posted) attempts.push_back(engine::Time::time());
    };
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(HitQueue::Track(Numbered(i)));
    while (engine::Time::time() < 600.0) {
        t.Step();
        // Waits in real time for the loopback answer. Without it many game frames could pass while
        // a request is out, and the gaps would outgrow the half second allowed below, which is
        // five frames at this rate.
        if (queue.sending()) t.engine.web().WaitForActivity(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(queue.store().count(), 30u) << "nothing lost while the collector is down";
    const std::size_t failed = attempts.size();
    // Even if each wait is the longest allowed, the first eight add up to 1 + 2 + ... + 128 = 255
    // s, so a ninth post falls well inside the 600 s.
    ASSERT_GE(failed, 9u);
    // Each wait is drawn between half and the whole of 1 s doubled per failure, at most 300 s;
    // the gaps also hold the request's own frames.
    for (std::size_t k = 1; k < attempts.size(); ++k) {
        // The first gap has a ceiling of 1 s, the ninth 256 s, and the tenth would have 512 s but
        // is held at 300 s. Capping the shift at 20 keeps it valid for a long list of attempts.
        const double ceiling =
            std::min(300.0, static_cast<double>(1u << std::min<std::size_t>(k - 1, 20)));
        const double gap = attempts[k] - attempts[k - 1];
        EXPECT_GE(gap, ceiling / 2.0) << "retry " << k;
        EXPECT_LE(gap, ceiling + 0.5) << "retry " << k;
    }

    collector.AnswerOkFromNow();
    // 4000 frames at 10 a second are 400 s, more than the longest wait of 300 s that may still be
    // running.
    ASSERT_TRUE(Drain(t, queue, 4000));
    std::vector<std::string> labels = collector.Labels();
    ASSERT_GE(labels.size(), 30u);
    // The collector also lists hits from posts it refused, so the repeated ones at the front are
    // cut and only the last 30 compared.
    labels.erase(labels.begin(), labels.end() - 30);
    EXPECT_EQ(labels, Numbers(0, 30));
    EXPECT_EQ(queue.counts().sent, 30u);
    EXPECT_EQ(queue.counts().failedRequests, failed);
    EXPECT_EQ(queue.counts().evicted + queue.counts().expired, 0u);
}

TEST(HitQueue, A4xxAnswerDropsItsBatchWithoutRetryingAndTheNextHitsGo) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    HitQueue& queue = StartV1(collector);
    collector.AnswerNext(1, 400);
    LogLines log;
    ASSERT_TRUE(HitQueue::Track(Numbered(0)));
    ASSERT_TRUE(Drain(t, queue));
    EXPECT_TRUE(log.HasSubstring("they are dropped, not retried"));
    ASSERT_TRUE(HitQueue::Track(Numbered(1)));
    ASSERT_TRUE(Drain(t, queue));
    // The frames after the drain leave room for a repeated post, which would show as a second n0
    // in the exact list below.
    t.Steps(30);
    EXPECT_EQ(collector.Labels(), (std::vector<std::string>{"n0", "n1"}));
    EXPECT_EQ(queue.counts().rejected, 1u);
    EXPECT_EQ(queue.counts().sent, 1u);
}

TEST(HitQueue, NothingIsSentWithoutConsentUnknownWaitsAndDeniedKeepsNothing) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    HitQueue& queue = StartV1(collector, {});
    ASSERT_TRUE(HitQueue::Track(Numbered(0)));
    t.StepSeconds(5);
    EXPECT_EQ(collector.count(), 0u) << "consent unknown: the hit waits";
    EXPECT_EQ(queue.store().count(), 1u);

    // Denial refuses new hits at Track, but n0, stored while consent was unknown, stays and goes
    // out once consent is granted.
    HitQueue::SetConsent({.analytics = ConsentStatus::Denied});
    EXPECT_FALSE(HitQueue::Track(Numbered(1)));
    t.StepSeconds(5);
    EXPECT_EQ(collector.count(), 0u) << "consent refused: nothing goes";
    EXPECT_EQ(queue.counts().withoutConsent, 1u);

    HitQueue::SetConsent(kGranted);
    ASSERT_TRUE(Drain(t, queue));
    EXPECT_EQ(collector.Labels(), (std::vector<std::string>{"n0"}));
}

TEST(HitQueue, TheQueueTimeIsTakenFromTheHitsOwnTimeAndOldHitsAreDropped) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    HitQueue& queue = StartV1(collector, {});
    ASSERT_TRUE(HitQueue::Track(Numbered(0)));
    t.clock->Advance(12.5);
    HitQueue::SetConsent(kGranted);
    ASSERT_TRUE(Drain(t, queue));
    const auto batches = collector.Batches();
    ASSERT_EQ(batches.size(), 1u);
    // A missing queue time becomes 0 and so fails the lower bound instead of throwing.
    const int qt = std::stoi(Value(batches[0][0], "qt").value_or("0"));
    EXPECT_GE(qt, 12'500);
    EXPECT_LE(qt, 12'500 + 100) << "the wait since the hit was made, a frame or so over";

    HitQueue::SetConsent({});
    ASSERT_TRUE(HitQueue::Track(Numbered(1)));
    // Puts n1 at 14,401 s, one second over four hours, while n2 is made after the jump and stays
    // fresh.
    t.clock->Advance(4 * 3600 + 1);
    ASSERT_TRUE(HitQueue::Track(Numbered(2)));
    HitQueue::SetConsent(kGranted);
    // Recording can start this late because the old hit is dropped during the drain, not when the
    // clock moves or n2 is tracked.
    LogLines log;
    ASSERT_TRUE(Drain(t, queue));
    EXPECT_EQ(queue.counts().expired, 1u);
    EXPECT_TRUE(log.HasSubstring("older than four hours dropped unsent"));
    EXPECT_EQ(collector.Labels(), (std::vector<std::string>{"n0", "n2"}));
}

TEST(HitQueue, HitsWaitingInTheStoreAreSentOnceByTheNextStart) {
    TempDir dir;
    BatchCollector collector;
    {
        // The inner scope ends the first engine before the second queue starts: a store file still
        // held elsewhere would leave the new store in memory, without the three hits.
        TestEngine t;
        StartV1(collector, {}, dir.path() / "analytics.sqlite");
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(HitQueue::Track(Numbered(i)));
        t.Steps(5);
    }
    TestEngine t;
    HitQueue& queue = StartV1(collector, kGranted, dir.path() / "analytics.sqlite");
    ASSERT_TRUE(Drain(t, queue));
    t.Steps(30);
    EXPECT_EQ(collector.Labels(), Numbers(0, 3));
}

TEST(HitQueue, EventsWhoseNamesTheProtocolRefusesAreRefusedWhateverTheSender) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    HitQueue& queue = StartV1(collector);
    // In order: a leading digit, a hyphen, a name of 41 characters, two reserved event names, two
    // reserved parameter prefixes, a reserved parameter name and a parameter name of 41
    // characters.
    const std::vector<HitEvent> refused = {
        {"1level", {}},
        {"level-win", {}},
        {std::string(41, 'a'), {}},
        {"ad_click", {}},
        {"session_start", {}},
        {"level", {{"_x", 1}}},
        {"level", {{"firebase_x", 1}}},
        {"level", {{"gclid", "x"}}},
        {"level", {{std::string(41, 'p'), 1}}},
    };
    for (const HitEvent& event : refused)
        EXPECT_FALSE(HitQueue::Track(event)) << event.name;
    HitEvent many{"level", {}};
    // 26 parameters, each with a valid name, so only their number can be the reason for the
    // refusal.
    for (int i = 0; i < 26; ++i)
        many.params.push_back({"p" + std::to_string(i), i});
    EXPECT_FALSE(HitQueue::Track(many));
    EXPECT_EQ(queue.counts().invalid, refused.size() + 1);
    EXPECT_TRUE(HitQueue::Track({"level_win", {{"session_id", 5}, {"engagement_time_msec", 1}}}));
    // No frame has run, so the accepted hit is still in the store, and it is alone there because
    // refused events are never written.
    EXPECT_EQ(queue.store().count(), 1u);
}

}  // namespace
