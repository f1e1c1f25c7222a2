// The GA4 sender through the durable queue, against a loopback collector: every body passes
// our checker of the protocol's rules and decodes with Python's json module as we read it, at
// most 25 events a request, with the client, user, time, user properties and consent; the API
// secret travels only in the address. The validation mode posts to the debug path and logs the
// messages it gets back. The checker itself finds the faults it is written against.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BatchCollector.h"
#include "Ga4Checker.h"
#include "analytics/Ga4Sender.h"
#include "analytics/HitQueue.h"
#include "support/EngineFixture.h"

using analytics_testing::BatchCollector;
using analytics_testing::Ga4Problems;
using analytics_testing::LogLines;
using AnalyticsSDK::ConsentStatus;
using AnalyticsSDK::Ga4Sender;
using AnalyticsSDK::Ga4Settings;
using AnalyticsSDK::HitQueue;
using testing_support::TestEngine;

namespace {

// Tracks events through HitQueue and Ga4Sender and checks the requests that reach a loopback
// collector. StartGa4 fixes the ids, the secret and the consent, and leaves only the validation
// flag to the caller; the two ad consents differ, so mixing them up would show. The tests then use
// the queue's static calls and step the engine until the store is empty and nothing is being sent.
// The last test needs no queue: it feeds broken bodies to Ga4Problems, because a checker that
// found nothing would make the first test's check worthless.
HitQueue& StartGa4(BatchCollector& collector, bool validate) {
    return HitQueue::Start(
        {.sender = std::make_shared<Ga4Sender>(Ga4Settings{.baseUrl = collector.Url(""),
                                                           .measurementId = "G-TEST123",
                                                           .apiSecret = "s3cret-value",
                                                           .validate = validate}),
         .clientId = "client-7",
         .consent = {.analytics = ConsentStatus::Granted,
                     .adUserData = ConsentStatus::Granted,
                     .adPersonalization = ConsentStatus::Denied}});
}

TEST(Ga4Sender, BodiesPassTheProtocolsRulesAndDecodeAsSentAtMost25EventsARequest) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    // Created before the queue starts, so the search for the secret at the end covers the start-up
    // lines as well.
    LogLines log;
    HitQueue& queue = StartGa4(collector, false);
    HitQueue::SetUserId("player-1");
    HitQueue::SetUserProperty("cars_owned", "3");
    // 40 characters, over the limit of 36 for a user property: it is expected below cut to its
    // first 36.
    HitQueue::SetUserProperty("garage_name", std::string(40, 'g'));
    HitQueue::SetUserProperty("first_open_time", "1");  // reserved: refused
    // 27 characters, over the 24 allowed for a name. Like the reserved name above, it must be
    // missing from the properties compared below.
    HitQueue::SetUserProperty("a_name_longer_than_24_chars", "1");
    // Taken before the first event, as the lower bound for the times in both requests.
    const std::int64_t firstMade = HitQueue::NowMicros();
    // 30 events are more than one request may hold, and each label of 150 characters is over the
    // limit of 100. The level numbers the events, so loss, repetition and reordering can be told.
    for (int i = 0; i < 30; ++i) {
        ASSERT_TRUE(HitQueue::Track(
            {"level_win", {{"level", i}, {"label", std::string(150, 'w')}, {"coins", 300}}}));
    }
    // Both conditions are needed: the bodies are read once, right after this, so no request may
    // still be under way.
    ASSERT_TRUE(t.StepUntilNetwork([&] { return queue.store().count() == 0 && !queue.sending(); }));

    const auto requests = collector.server.RequestsTo("/mp/collect");
    ASSERT_EQ(requests.size(), 2u);
    const std::vector<std::string> bodies = collector.Bodies("/mp/collect");
    const std::vector<nlohmann::json> decoded = analytics_testing::DecodeJsonWithPython(bodies);
    std::vector<std::size_t> counts;
    int level = 0;
    for (std::size_t r = 0; r < requests.size(); ++r) {
        EXPECT_EQ(requests[r].query, "measurement_id=G-TEST123&api_secret=s3cret-value");
        EXPECT_EQ(requests[r].Header("Content-Type"), "application/json");
        EXPECT_EQ(Ga4Problems(bodies[r]), std::vector<std::string>{}) << bodies[r];
        const nlohmann::json& body = decoded[r];
        // The Python side refuses duplicate keys, which our own parser would merge without a word.
        EXPECT_EQ(body, nlohmann::json::parse(bodies[r])) << "Python reads what we read";
        EXPECT_EQ(body["client_id"], "client-7");
        EXPECT_EQ(body["user_id"], "player-1");
        EXPECT_EQ(body["user_properties"],
                  (nlohmann::json{{"cars_owned", {{"value", "3"}}},
                                  {"garage_name", {{"value", std::string(36, 'g')}}}}));
        EXPECT_EQ(body["consent"],
                  (nlohmann::json{{"ad_user_data", "GRANTED"}, {"ad_personalization", "DENIED"}}));
        // The time must lie within one second, 1'000'000 micros, after firstMade. A time in
        // milliseconds would be a thousand times too small and fail here.
        EXPECT_GE(body["timestamp_micros"].get<std::int64_t>(), firstMade);
        EXPECT_LE(body["timestamp_micros"].get<std::int64_t>(), firstMade + 1'000'000);
        counts.push_back(body["events"].size());
        for (const auto& event : body["events"]) {
            EXPECT_EQ(event["name"], "level_win");
            // The counter runs on from one request to the next: levels 0 to 24 in the first, 25 to
            // 29 in the second.
            EXPECT_EQ(event["params"]["level"], level++) << "in the order tracked";
            EXPECT_EQ(event["params"]["label"], std::string(100, 'w'));
        }
    }
    EXPECT_EQ(counts, (std::vector<std::size_t>{25, 5}));
    for (const std::string& line : log.lines)
        EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
}

TEST(Ga4Sender, TheValidationModePostsToTheDebugPathAndLogsTheMessagesItGetsBack) {
    BatchCollector collector;  // outlives the engine, whose connections close first
    TestEngine t;
    // Set before the event is tracked, so that the first answer already carries the message.
    collector.AnswerOkWith(
        R"({"validationMessages": [{"fieldPath": "events.params", "description": "Too long.",)"
        R"( "validationCode": "VALUE_INVALID"}]})");
    HitQueue& queue = StartGa4(collector, true);
    LogLines log;
    ASSERT_TRUE(HitQueue::Track({"level_start", {{"level", 1}}}));
    // The event leaves the store although the answer lists a fault, and the count of 1 below shows
    // that it was not posted again.
    ASSERT_TRUE(t.StepUntilNetwork([&] { return queue.store().count() == 0 && !queue.sending(); }));
    EXPECT_EQ(collector.count("/debug/mp/collect"), 1u);
    // The validation mode replaces the normal post; it does not come on top of it.
    EXPECT_EQ(collector.count("/mp/collect"), 0u);
    EXPECT_TRUE(
        log.Has("[Warning] analytics: GA4 validation: events.params: Too long. "
                "(VALUE_INVALID)"));

    // An empty list is the other outcome: it gives an info line in place of a warning.
    collector.AnswerOkWith(R"({"validationMessages": []})");
    ASSERT_TRUE(HitQueue::Track({"level_start", {{"level", 2}}}));
    ASSERT_TRUE(t.StepUntilNetwork([&] { return queue.store().count() == 0 && !queue.sending(); }));
    EXPECT_TRUE(log.Has("[Info] analytics: GA4 validation: the request is valid"));
}

TEST(Ga4Checker, FindsEachFaultItIsWrittenAgainst) {
    const nlohmann::json good = {{"client_id", "c"},
                                 {"events", {{{"name", "level_win"}, {"params", {{"a", 1}}}}}}};
    // The unchanged body has to be without faults, or the cases below could pass because of a
    // fault they all share.
    ASSERT_EQ(Ga4Problems(good.dump()), std::vector<std::string>{});
    // Each change works on its own copy, so the faults do not add up. Writing through operator[]
    // creates missing objects, which lets a case set a user property or a consent value that the
    // good body does not have.
    auto with = [&](const std::function<void(nlohmann::json&)>& change) {
        nlohmann::json body = good;
        change(body);
        return body.dump();
    };
    const std::vector<std::pair<const char*, std::string>> faults = {
        {"no client", with([](auto& b) { b.erase("client_id"); })},
        {"reserved event", with([](auto& b) { b["events"][0]["name"] = "first_open"; })},
        {"name of 41", with([](auto& b) { b["events"][0]["name"] = std::string(41, 'e'); })},
        {"name with a dash", with([](auto& b) { b["events"][0]["name"] = "level-win"; })},
        {"26 events", with([](auto& b) {
             // 25 copies join the one event already there, which makes 26, one over the limit.
             for (int i = 0; i < 25; ++i)
                 b["events"].push_back(b["events"][0]);
         })},
        {"26 params", with([](auto& b) {
             // p0 to p25 join the parameter "a" that is already there, which takes the event past
             // 25.
             for (int i = 0; i < 26; ++i)
                 b["events"][0]["params"]["p" + std::to_string(i)] = i;
         })},
        {"reserved prefix", with([](auto& b) { b["events"][0]["params"]["google_x"] = 1; })},
        {"value of 101",
         with([](auto& b) { b["events"][0]["params"]["a"] = std::string(101, 'v'); })},
        {"user property of 37",
         with([](auto& b) { b["user_properties"]["cars"]["value"] = std::string(37, 'u'); })},
        {"consent value", with([](auto& b) { b["consent"]["ad_user_data"] = "YES"; })},
    };
    // Asks only that something is reported, not what, so a new case should break a single rule or
    // it will not show which check caught it.
    for (const auto& [name, body] : faults)
        EXPECT_NE(Ga4Problems(body), std::vector<std::string>{}) << name;
}

}  // namespace
