// The durable queue killed with SIGKILL, as a phone kills a game: a small program of the kit
// alone (analytics_hit_probe) against a loopback collector. Hits written and killed before
// their send go on the next start, once; a hundred kills at random moments of the send loop
// lose none, and each duplicates at most the one hit whose answer came before its removal.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "BatchCollector.h"
#include "support/Process.h"
#include "support/TempDir.h"

using analytics_testing::BatchCollector;
using testing_support::RunProcess;
using testing_support::TempDir;

namespace {

testing_support::ProcessRun Probe(const TempDir& dir, const BatchCollector& collector,
                                  std::vector<std::string> options) {
    std::vector<std::string> args = {(dir.path() / "analytics.sqlite").string(),
                                     collector.Url("/batch")};
    args.insert(args.end(), options.begin(), options.end());
    return RunProcess(PARKING_HIT_PROBE, args);
}

std::map<std::string, int> Received(const BatchCollector& collector) {
    std::map<std::string, int> times;
    for (const std::string& label : collector.Labels())
        ++times[label];
    return times;
}

TEST(HitQueueKill, HitsKilledBetweenTheirWriteAndTheirSendGoOnceOnTheNextStart) {
    TempDir dir;
    BatchCollector collector;
    const auto killed = Probe(dir, collector, {"--track", "5", "--die-after-track"});
    EXPECT_EQ(killed.exitCode, -1) << killed.output;
    EXPECT_EQ(collector.count(), 0u);
    const auto next = Probe(dir, collector, {});
    ASSERT_EQ(next.exitCode, 0) << next.output;
    std::map<std::string, int> expected;
    for (int i = 0; i < 5; ++i)
        expected["n" + std::to_string(i)] = 1;
    EXPECT_EQ(Received(collector), expected);
}

TEST(HitQueueKill, AHundredKillsAtRandomPointsOfTheSendLoopLoseNoneAndDuplicateAtMostOneEach) {
    constexpr int kHits = 200;
    constexpr int kKills = 100;
    TempDir dir;
    BatchCollector collector;
    const auto written =
        Probe(dir, collector, {"--track", std::to_string(kHits), "--die-after-track"});
    ASSERT_EQ(written.exitCode, -1) << written.output;
    std::mt19937 random(31);
    // Three moments a request: posted, answered, removed; a kill at "answered" is the one
    // that sends a hit twice.
    std::uniform_int_distribution<int> stage(1, 6);
    int kills = 0;
    for (int i = 0; i < kKills; ++i) {
        const auto run =
            Probe(dir, collector,
                  {"--hits-per-request", "1", "--die-at-stage", std::to_string(stage(random))});
        ASSERT_EQ(run.exitCode, -1) << "run " << i << " was to be killed: " << run.output;
        ++kills;
    }
    const auto last = Probe(dir, collector, {});
    ASSERT_EQ(last.exitCode, 0) << last.output;

    const std::map<std::string, int> received = Received(collector);
    int duplicates = 0;
    for (int i = 0; i < kHits; ++i) {
        const auto it = received.find("n" + std::to_string(i));
        ASSERT_NE(it, received.end()) << "hit " << i << " was lost";
        duplicates += it->second - 1;
    }
    EXPECT_EQ(received.size(), static_cast<std::size_t>(kHits)) << "nothing else arrived";
    EXPECT_LE(duplicates, kills);
    EXPECT_GT(duplicates, 0) << "some kill fell between an answer and its removal";
}

}  // namespace
