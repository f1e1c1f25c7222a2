// The measurement-protocol client against a loopback collector: the start event, the field
// order, dimensions and metrics, the refusals of bad input, exceptions, system information,
// the user id, the version prefix by platform, the outcome of a post, the quit event, the
// exception-log subscription and the page script of a web build.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "Collector.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "engine/WebRequest.h"
#include "support/EngineFixture.h"

using analytics_testing::AnalyticsTest;
using analytics_testing::Fields;
using analytics_testing::LogLines;
using analytics_testing::Names;
using analytics_testing::Value;
using AnalyticsSDK::GoogleAnalytics;
using testing_support::OnDevice;
using testing_support::Reply;
using testing_support::TestEngine;

namespace {

// The page-script test spells this id out again inside its expected create call, so a change here
// needs the same change there.
constexpr const char* kTrackingId = "UA-123456789-1";

// The client is reached through static calls, so each test first builds a TestEngine and then
// calls InitSDK. The collector comes from the base fixture and lists hits as received. In a test
// that starts the client once, index 0 is the start event and the hits under test begin at index
// 1. Where order matters, a test waits for one hit before it sends the next.
class GoogleAnalyticsTest : public AnalyticsTest {
  protected:
    // The client started with system information off and the logger on, its start event
    // already received.
    void StartQuiet(TestEngine& t) {
        // The three flags are, in order, the subscription to the exception log, the system
        // information and the logger.
        GoogleAnalytics::InitSDK(kTrackingId, "", false, false, true);
        // A fatal assertion compiles only in a function returning void, and it leaves this helper,
        // not the test that called it.
        ASSERT_TRUE(collector.WaitFor(t, 1));
    }
    // The hits after the start event, once `n` of them have arrived.
    std::vector<Fields> HitsAfterStart(TestEngine& t, std::size_t n) {
        // EXPECT is used because this function returns a value. The extra one is the start event,
        // so n = 3 waits for four hits.
        EXPECT_TRUE(collector.WaitFor(t, n + 1));
        auto hits = collector.Hits();
        // Erasing needs at least one hit in the list, so the client must have been started before
        // this is called.
        hits.erase(hits.begin());
        return hits;
    }
};

// The client starts with its default settings here, so the system fields are present. The expected
// order is the event's own fields, the common ones from v to av, the system fields sr, vp and ul,
// and last the session control.
TEST_F(GoogleAnalyticsTest, TheFirstHitIsTheStartEventWithTheCommonFieldsInOrder) {
    TestEngine t;
    GoogleAnalytics::InitSDK(kTrackingId);
    ASSERT_TRUE(collector.WaitFor(t, 1));
    const Fields start = collector.Hits().at(0);
    EXPECT_EQ(Names(start), "t ec ea el ev v tid cid an av sr vp ul sc");
    // The clock still reads zero at the start, which gives the category the suffix 0 and the event
    // the value 0.
    EXPECT_EQ(start, (Fields{{"t", "event"},
                             {"ec", "Game-0"},
                             {"ea", "Start"},
                             {"el", "GStart"},
                             {"ev", "0"},
                             {"v", "1"},
                             {"tid", kTrackingId},
                             {"cid", "a1f3c2d4e5b60718"},
                             {"an", "Car Parking"},
                             {"av", "Android-1.5.7"},
                             {"sr", "1080x2340"},
                             {"vp", "1080x2340"},
                             {"ul", "English"},
                             {"sc", "start"}}));
    const auto request = collector.server.RequestsTo("/collect").at(0);
    EXPECT_EQ(request.method, "POST");
    EXPECT_THAT(request.Header("User-Agent"), testing::StartsWith("ParkingEnginePlayer/0.1.0"));
    EXPECT_TRUE(GoogleAnalytics::initialized());
    EXPECT_EQ(GoogleAnalytics::Instance().gameObject().name(), "GoogleAnalyticsManager");
    EXPECT_TRUE(GoogleAnalytics::Instance().gameObject().surviveSceneLoads());

    // The category carries the seconds since start as a single-precision number; the session
    // marker went with the first hit only.
    t.clock->Advance(10.25 - engine::Time::realtimeSinceStartup());
    // The clock was moved forward by whatever is missing to 10.25 seconds. Single precision holds
    // 10.25 exactly, so the suffix shows no rounding digits.
    GoogleAnalytics::LogEvent("Level", "Enter", 3);
    ASSERT_TRUE(collector.WaitFor(t, 2));
    const Fields next = collector.Hits().at(1);
    EXPECT_EQ(Value(next, "ec"), "Level-10.25");
    // A label that was not given is still sent as an empty field. That differs from a field that
    // is absent, such as sc below, for which Value yields nothing.
    EXPECT_EQ(Value(next, "el"), "");
    EXPECT_EQ(Value(next, "ev"), "3");
    EXPECT_FALSE(Value(next, "sc"));
    EXPECT_TRUE(std::regex_match(*Value(collector.Hits().at(0), "ec"), std::regex("Game-[0-9.]+")));
}

// Values from the Add calls go with one hit and are then gone, while those from the Set calls stay
// until they are unset. Three hits of different types show the state before, between and after
// these changes.
TEST_F(GoogleAnalyticsTest, DimensionsAndMetricsPerHitAndPersistentInTheirPlace) {
    TestEngine t;
    StartQuiet(t);
    GoogleAnalytics::AddDimension(3, "per hit");
    GoogleAnalytics::AddMetric(2, 7);
    GoogleAnalytics::SetDimension(1, "kept");
    GoogleAnalytics::SetDimension(3, "kept three");  // the per-hit value of index 3 wins once
    GoogleAnalytics::SetMetric(5, 9);
    GoogleAnalytics::SetUserId("user-1");
    GoogleAnalytics::EndSessionOnNextHit();
    GoogleAnalytics::LogScreenView("Garage");
    // Directly posted hits can overtake each other, so each one is awaited before the next is
    // sent. Without this the indices into hits below would not be reliable.
    ASSERT_TRUE(collector.WaitFor(t, 2));
    GoogleAnalytics::LogTiming("Load", "Scene", 250);
    ASSERT_TRUE(collector.WaitFor(t, 3));
    // The second hit has already arrived, so these changes can show only on the exception that
    // follows.
    GoogleAnalytics::UnsetDimension(3);
    GoogleAnalytics::UnsetMetric(5);
    GoogleAnalytics::SetUserId("");
    GoogleAnalytics::LogException("oops", true);

    const auto hits = HitsAfterStart(t, 3);
    ASSERT_EQ(hits.size(), 3u);
    // Per-hit dimensions and metrics come before the persistent ones, then the user id and the
    // session control. Index 3 is set both ways and appears once, with the per-hit value.
    EXPECT_EQ(hits[0], (Fields{{"t", "screenview"},
                               {"cd", "Garage"},
                               {"v", "1"},
                               {"tid", kTrackingId},
                               {"cid", "a1f3c2d4e5b60718"},
                               {"an", "Car Parking"},
                               {"av", "Android-1.5.7"},
                               {"cd3", "per hit"},
                               {"cm2", "7"},
                               {"cd1", "kept"},
                               {"cm5", "9"},
                               {"uid", "user-1"},
                               {"sc", "end"}}));
    // The per-hit cd3 and cm2 were used up by the screen view, so the persistent value of index 3
    // now shows. The session end is gone as well, since it was asked for one hit.
    EXPECT_EQ(Names(hits[1]), "t utc utv utl utt v tid cid an av cd1 cd3 cm5 uid");
    EXPECT_EQ(Value(hits[1], "cd3"), "kept three");
    EXPECT_EQ(Value(hits[1], "utl"), "");
    EXPECT_EQ(Value(hits[1], "utt"), "250");
    EXPECT_EQ(Names(hits[2]), "t exd exf v tid cid an av cd1") << "unset and an empty user id";
    EXPECT_EQ(Value(hits[2], "exf"), "1");
}

// Each refusal is checked twice: by its line in the log, and by the next accepted hit, which must
// carry nothing from the refused calls.
TEST_F(GoogleAnalyticsTest, BadInputChangesNothingAndIsReportedOnlyInTheDebugLog) {
    TestEngine t;
    StartQuiet(t);
    LogLines log;
    GoogleAnalytics::SetDimension(0, "zero");
    GoogleAnalytics::AddDimension(201, "far");
    GoogleAnalytics::SetMetric(201, 1);
    GoogleAnalytics::AddMetric(0, 1);
    // Index 4 is within the range but was not set, which gives a different message from an index
    // outside the range.
    GoogleAnalytics::UnsetDimension(4);
    GoogleAnalytics::UnsetMetric(4);
    GoogleAnalytics::AddDimension(200, "last");  // the bounds themselves are valid
    GoogleAnalytics::SetMetric(1, 1);
    // The refused event does not use up the pending per-hit dimension 200; the accepted event
    // after it still carries cd200.
    GoogleAnalytics::LogEvent("Shop", "Buy", -1);
    GoogleAnalytics::LogEvent("Shop", "Buy", "coins", 1);
    const auto hits = HitsAfterStart(t, 1);
    // The extra frames give a wrongly sent hit time to arrive before the count is taken.
    t.Steps(3);
    ASSERT_EQ(collector.count(), 2u) << "the negative value sent nothing";
    EXPECT_EQ(Names(hits.at(0)), "t ec ea el ev v tid cid an av cd200 cm1");
    // The two dimension refusals are the indices 0 and 201, one through Set and one through Add.
    // The metrics below are tried the same way.
    EXPECT_EQ(log.Count("[Info] UA: Dimension index has to be between 1 and 200."), 2);
    EXPECT_EQ(log.Count("[Info] UA: Metric index has to be between 1 and 200."), 2);
    EXPECT_TRUE(log.Has("[Info] UA: Set dimensions does not contain an index 4 to unset."));
    EXPECT_TRUE(log.Has("[Info] UA: Set metric does not contain an index 4 to unset."));
    EXPECT_TRUE(log.Has("[Warning] UA: Event value must be non-negative for logging events."));
    EXPECT_TRUE(log.Has("[Info] UA: Adding Dimensions: {200: last}"));
    EXPECT_TRUE(log.Has("[Info] UA: Adding Persistent Metrics: {1: 1}"));
    // The logged category has the time suffix already added, so the expected line takes it from
    // the received hit instead of assuming a time.
    EXPECT_TRUE(
        log.Has("[Info] UA: Event (" + Value(hits.at(0), "ec").value_or("?") + ", Buy, coins, 1)"));

    // With the logger off the same refusals say nothing.
    GoogleAnalytics::SetIsLogger(false);
    // The lines gathered so far are dropped, so that the final check sees just what is logged
    // after the switch.
    log.lines.clear();
    GoogleAnalytics::SetDimension(0, "zero");
    GoogleAnalytics::LogEvent("Shop", "Buy", -1);
    EXPECT_TRUE(log.lines.empty());
}

// The limit counts characters, not bytes: 151 characters of two bytes each must arrive as 150
// whole ones, which is 300 bytes. A cut by bytes would send fewer characters and could split one
// in the middle.
TEST_F(GoogleAnalyticsTest, ALongExceptionDescriptionIsCutToItsFirst150Characters) {
    struct Case {
        std::string unit;  // one character
        int count;
        int sent;
    };
    // Units of one to four bytes are covered, with lengths just over, exactly at and far below the
    // limit. Four of the six cases exceed 150, which is the number of warnings expected at the
    // end.
    const std::vector<Case> cases = {
        {"x", 151, 150}, {"\xC3\xA9", 151, 150},     {"\xF0\x9F\x9A\x97", 151, 150},
        {"x", 150, 150}, {"\xE6\xB1\xBD", 200, 150}, {"y", 1, 1},
    };
    TestEngine t;
    StartQuiet(t);
    LogLines log;
    for (const Case& c : cases) {
        std::string desc;
        for (int i = 0; i < c.count; ++i)
            desc += c.unit;
        GoogleAnalytics::LogException(desc, false);
    }
    const auto hits = HitsAfterStart(t, cases.size());
    ASSERT_EQ(hits.size(), cases.size());
    // Directly posted hits may arrive in any order.
    std::vector<std::string> expected;
    std::vector<std::string> sent;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        expected.emplace_back();
        for (int n = 0; n < cases[i].sent; ++n)
            expected.back() += cases[i].unit;
        sent.push_back(Value(hits[i], "exd").value_or("?"));
        // The flag may be checked by index although the order is open, because all the cases send
        // the same value.
        EXPECT_EQ(Value(hits[i], "exf"), "0");
    }
    // Sorting both lists compares them whatever the order of arrival, and still counts duplicates:
    // the cases of 151 and 150 times x both end as the same text.
    std::sort(expected.begin(), expected.end());
    std::sort(sent.begin(), sent.end());
    EXPECT_EQ(sent, expected);
    EXPECT_EQ(log.Count("[Warning] UA: Exception description surpasses 150 in length, truncating."),
              4);
    EXPECT_TRUE(log.Has("[Info] UA: Exception (y, False)"));
}

// The screen size is read at the moment the gathering is switched on, not when a hit is sent. The
// size therefore changes around the switches, and each hit shows which reading it used.
TEST_F(GoogleAnalyticsTest, SystemInformationIsSentOnlyWhileSwitchedOn) {
    TestEngine t;
    StartQuiet(t);
    EXPECT_FALSE(Value(collector.Hits().at(0), "sr"));
    // The size is set before the switch below, which is what lets the next hit report 800x600.
    t.engine.application().SetScreenSize(800, 600);
    GoogleAnalytics::SetGatherSystemInformation(true);
    GoogleAnalytics::LogEvent("A");
    ASSERT_TRUE(collector.WaitFor(t, 2));
    t.engine.application().SetScreenSize(640, 480);  // not taken again until switched on again
    GoogleAnalytics::SetGatherSystemInformation(false);
    GoogleAnalytics::LogEvent("B");
    ASSERT_TRUE(collector.WaitFor(t, 3));
    GoogleAnalytics::SetGatherSystemInformation(true);
    GoogleAnalytics::LogEvent("C");
    const auto hits = HitsAfterStart(t, 3);
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(Names(hits[0]), "t ec ea el ev v tid cid an av sr vp ul");
    EXPECT_EQ(Value(hits[0], "sr"), "800x600");
    // SetScreenSize changes sr but leaves vp as it was, so the two fields come from different
    // sources.
    EXPECT_EQ(Value(hits[0], "vp"), "1080x2340") << "the display's own resolution";
    EXPECT_EQ(Names(hits[1]), "t ec ea el ev v tid cid an av");
    EXPECT_EQ(Value(hits[2], "sr"), "640x480");
}

// An editor gets the same prefix whatever system it runs on, and platforms without a prefix of
// their own fall back to unknown.
TEST_F(GoogleAnalyticsTest, TheVersionCarriesThePrefixOfThePlatform) {
    struct Case {
        const char* device;
        const char* prefix;
    };
    for (const Case c : {Case{"android-phone", "Android-"}, Case{"ios-phone", "IOS-"},
                         Case{"windows-player", "WIN-"}, Case{"macos-player", "OSX-"},
                         Case{"linux-editor", "Editor-"}, Case{"windows-editor", "Editor-"},
                         Case{"linux-player", "unknown-"}, Case{"tvos", "unknown-"}}) {
        SCOPED_TRACE(c.device);
        // A second InitSDK has no effect on a started client, so its static state is reset before
        // each device.
        GoogleAnalytics::ResetState();
        // The collector keeps the hits of the earlier devices. The count taken here is therefore
        // the index of this device's start event, for example 1 in the second round.
        const std::size_t before = collector.count();
        TestEngine t(OnDevice(c.device));
        GoogleAnalytics::InitSDK(kTrackingId);
        ASSERT_TRUE(collector.WaitFor(t, before + 1));
        EXPECT_EQ(Value(collector.Hits().at(before), "av"),
                  c.prefix + t.engine.application().version());
    }
}

// A start without a tracking id is refused but does not use up the one start: a later call with an
// id still succeeds. Once that has happened, further calls change nothing.
TEST_F(GoogleAnalyticsTest, InitialisationHappensOnceAndNeedsATrackingId) {
    TestEngine t;
    LogLines log;
    GoogleAnalytics::InitSDK("", true);
    EXPECT_TRUE(
        log.Has("[Warning] No tracking code set for 'Other' platforms - hits will not be set"));
    EXPECT_FALSE(GoogleAnalytics::initialized());
    GoogleAnalytics::LogEvent("A");
    GoogleAnalytics::LogScreenView("B");
    GoogleAnalytics::LogTiming("C", "D", 1);
    GoogleAnalytics::LogException("E", false);
    // Before a successful start, even the request for a new session is dropped and not kept for
    // later.
    GoogleAnalytics::StartSessionOnNextHit();
    EXPECT_EQ(GoogleAnalytics::sessionControl(), AnalyticsSDK::SessionControl::None);
    t.Steps(5);
    EXPECT_EQ(collector.count(), 0u);

    GoogleAnalytics::InitSDK(kTrackingId, true);
    // The id, the name and the system information flag all differ from the first call, so the
    // checks on tid, an and sr would each notice if this call took effect.
    GoogleAnalytics::InitSDK("UA-999999999-9", "Other", false, false, true);
    EXPECT_TRUE(log.Has("[Warning] GoogleAnalytics inited."));
    GoogleAnalytics::LogEvent("A");
    const auto hits = HitsAfterStart(t, 1);
    EXPECT_EQ(Value(hits.at(0), "tid"), kTrackingId) << "the second call changed nothing";
    EXPECT_EQ(Value(hits.at(0), "an"), "Car Parking");
    EXPECT_TRUE(Value(hits.at(0), "sr"));
}

// Of the answers tried, only 200 counts as a success. The codes 204 and 302 are warnings, while
// 500 and a missing answer are errors.
TEST_F(GoogleAnalyticsTest, TheOutcomeOfAPostIsLoggedByItsAnswer) {
    struct Case {
        int status;
        std::string line;
    };
    const std::vector<Case> cases = {
        {200, "[Info] UA: Successfully sent Google Analytics hit."},
        {204,
         "[Warning] UA: Google Analytics hit request rejected with status code HTTP/1.1 204 "
         "No Content"},
        {302,
         "[Warning] UA: Google Analytics hit request rejected with status code HTTP/1.1 302 "
         "Found"},
        {500,
         "[Error] UA: Google Analytics hit request failed with error HTTP/1.1 500 Internal "
         "Server Error"},
    };
    TestEngine t;
    StartQuiet(t);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        collector.Answer(Reply::Text(c.status == 204 ? "" : "body", c.status));
        // A new recorder for each case keeps the line of one answer from satisfying the check for
        // the next.
        LogLines log;
        const std::size_t before = collector.count();
        GoogleAnalytics::LogEvent("A");
        EXPECT_TRUE(t.StepUntilNetwork([&] { return log.Has(c.line); }));
        // One more request than before shows that the client neither resent the hit nor followed
        // the redirect of the 302 to the collector.
        EXPECT_EQ(collector.count(), before + 1);
    }

    // No answer at all.
    LogLines log;
    GoogleAnalytics::UA_COLLECT_URL =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/collect";
    GoogleAnalytics::LogEvent("A");
    // Only the prefix is compared, because the rest of the line is the error text of the
    // connection.
    EXPECT_TRUE(t.StepUntilNetwork([&] {
        return log.HasPrefix("[Error] UA: Google Analytics hit request failed with error ");
    }));

    // An answer without a status line cannot come over HTTP/1.1 through the engine; the line
    // for it is fixed all the same.
    LogLines direct;
    GoogleAnalytics::LogHitResponse({"", "", "the body"});
    EXPECT_EQ(direct.lines, std::vector<std::string>{
                                "[Error] UA:  Successfully sent Google Analytics hit: the body"});
    // The logger switch silences failures too, not just the informational lines.
    GoogleAnalytics::SetIsLogger(false);
    direct.lines.clear();
    GoogleAnalytics::LogHitResponse({"refused", "", ""});
    EXPECT_TRUE(direct.lines.empty());
}

// Quitting sends two hits built in different ways, and they may arrive in either order. The timing
// hit follows the usual path, while the end event has a short, fixed set of fields.
TEST_F(GoogleAnalyticsTest, QuittingSendsTheRunTimeAndTheEndEvent) {
    TestEngine t;
    StartQuiet(t);
    GoogleAnalytics::SetDimension(4, "not on the end event");
    GoogleAnalytics::SetUserId("nor-this");
    t.clock->Advance(12.3456);
    t.engine.application().Quit();
    t.Step();
    ASSERT_TRUE(t.engine.finished());
    // The cast drops the fraction of a millisecond: a reading of 12.3456 seconds gives 12345, not
    // 12346. The client's value must be cut the same way to match.
    const int ms = static_cast<int>(engine::Time::realtimeSinceStartup() * 1000.0);
    // The frame loop has stopped: the requests started at the quit still go out.
    for (int i = 0; i < 500 && collector.count() < 3; ++i) {
        // No frames run any more, so the test drives the web requests itself. The loop ends at
        // three hits or after 500 rounds, about ten seconds if each wait lasts its full 20
        // milliseconds.
        t.engine.web().WaitForActivity(std::chrono::milliseconds(20));
        t.engine.web().BeginFrame();
    }
    const auto hits = collector.Hits();
    ASSERT_EQ(hits.size(), 3u);
    // The type field tells the two hits apart, since their position does not.
    const Fields& timing = Value(hits[1], "t") == "timing" ? hits[1] : hits[2];
    const Fields& end = Value(hits[1], "t") == "timing" ? hits[2] : hits[1];
    EXPECT_EQ(Names(timing), "t utc utv utl utt v tid cid an av cd4 uid");
    EXPECT_EQ(Value(timing, "utc"), "Game");
    EXPECT_EQ(Value(timing, "utv"), "TimeSinceStartup");
    EXPECT_EQ(Value(timing, "utl"), "GEnd");
    EXPECT_EQ(Value(timing, "utt"), std::to_string(ms));
    // The end event leaves out the application name and version, the dimension and the user id,
    // and its category has no time suffix.
    EXPECT_EQ(end, (Fields{{"sc", "end"},
                           {"v", "1"},
                           {"tid", kTrackingId},
                           {"cid", "a1f3c2d4e5b60718"},
                           {"t", "event"},
                           {"ec", "Game"},
                           {"ea", "End"},
                           {"el", "GEnd"},
                           {"ev", std::to_string(ms)}}));
}

// The manager object exists even after a refused start, so it is present at the quit and has to
// stay silent by itself.
TEST_F(GoogleAnalyticsTest, AClientThatDidNotStartSendsNothingAtTheQuit) {
    TestEngine t;
    GoogleAnalytics::InitSDK("");
    ASSERT_NE(t.engine.world().Find("GoogleAnalyticsManager"), nullptr);
    t.engine.application().Quit();
    t.Step();
    for (int i = 0; i < 5; ++i) {
        t.engine.web().WaitForActivity(std::chrono::milliseconds(20));
        t.engine.web().BeginFrame();
    }
    EXPECT_EQ(collector.count(), 0u);
    // The collector's count shows only what has arrived; this also rules out a request that was
    // started and is still under way.
    EXPECT_EQ(t.engine.web().active(), 0u);
}

TEST_F(GoogleAnalyticsTest, ExceptionLinesOfTheEngineLogBecomeExceptionHits) {
    TestEngine t;
    // The first flag turns on the subscription to the engine log, which StartQuiet leaves off.
    GoogleAnalytics::InitSDK(kTrackingId, "", true, false, false);
    ASSERT_TRUE(collector.WaitFor(t, 1));
    engine::Log::Write(engine::LogType::Exception, "Level", "null car", "\n  at Level.Start");
    engine::Log::Error("an error is not an exception");
    engine::Log::Warning("nor a warning");
    auto hits = HitsAfterStart(t, 1);
    // Further frames give the error and the warning time to show up as hits, if they were wrongly
    // taken for exceptions.
    t.Steps(3);
    ASSERT_EQ(collector.count(), 2u);
    // The description joins the category, the message and the stack trace into one text, and the
    // hit is marked as not fatal.
    EXPECT_EQ(Value(hits.at(0), "exd"), "Level: null car\n  at Level.Start");
    EXPECT_EQ(Value(hits.at(0), "exf"), "0");

    GoogleAnalytics::SetAutoHandleExceptionLogging(false);
    engine::Log::Exception("not heard");
    t.Steps(3);
    GoogleAnalytics::SetAutoHandleExceptionLogging(true);
    engine::Log::Exception("heard again");
    hits = HitsAfterStart(t, 2);
    // The second exception hit is the one logged after switching on again, so the one logged in
    // between was neither sent nor kept back.
    EXPECT_EQ(Value(hits.at(1), "exd"), "heard again");
}

TEST_F(GoogleAnalyticsTest, QueuedHitsGoThroughTheQueueObjectWithoutTheClientsUserAgent) {
    TestEngine t;
    StartQuiet(t);
    GoogleAnalytics::SetQueueLogs(true);
    GoogleAnalytics::LogScreenView("Queued");
    // The queue object is there right after the first queued call, without a frame in between.
    // Unlike the manager object, it does not survive a scene load.
    ASSERT_NE(t.engine.world().Find("Universal Analytics Queuer"), nullptr);
    EXPECT_FALSE(t.engine.world().Find("Universal Analytics Queuer")->surviveSceneLoads());
    const auto hits = HitsAfterStart(t, 1);
    EXPECT_EQ(Value(hits.at(0), "cd"), "Queued");
    // Request 0 is the start event, posted directly before the queue was switched on, so request 1
    // is the queued hit.
    EXPECT_THAT(collector.server.RequestsTo("/collect").at(1).Header("User-Agent"),
                testing::Not(testing::HasSubstr("ParkingEnginePlayer")));
}

// On a web build each call becomes a line of script. The whole list is compared, so the order, the
// quoting and the absence of extra calls are all fixed.
TEST_F(GoogleAnalyticsTest, AWebBuildHandsEveryCallToThePageScriptWithSafeTexts) {
    TestEngine t(OnDevice("webgl"));
    GoogleAnalytics::InitSDK(kTrackingId, "Car Parking", false, true, false);
    GoogleAnalytics::SetDimension(2, "kept");
    GoogleAnalytics::AddDimension(7, "once");
    GoogleAnalytics::AddMetric(1, 3);
    // The spaces and the line break around the name are trimmed. The pending dimension 7 and
    // metric 1 do not go with this screen view; they appear on the event after it.
    GoogleAnalytics::LogScreenView("  Garage\n");
    // The text becomes part of a quoted script string. Quotes and backslashes are escaped, angle
    // brackets become \x3C and \x3E so that the text cannot close the script element, and CR, LF
    // and the UTF-8 line separator are removed.
    GoogleAnalytics::LogEvent("Shop", " it's \"x\"\\ </script>\r\n<!-- \xE2\x80\xA8ok ", 2);
    GoogleAnalytics::LogTiming("Load", "Scene", "first", 40);
    GoogleAnalytics::SetUserId("u");
    // The page's tracker keeps what was set on it, so unsetting has to be sent as a call that sets
    // the dimension to null.
    GoogleAnalytics::UnsetDimension(2);
    GoogleAnalytics::LogException("boom", true);
    t.Steps(5);
    EXPECT_EQ(collector.count(), 0u) << "nothing is posted on a web build";
    const std::string& version = t.engine.application().version();
    EXPECT_EQ(GoogleAnalytics::pageScriptCalls(),
              (std::vector<std::string>{
                  "ga('create', 'UA-123456789-1', 'auto', 'brisk');",
                  "ga('brisk.set', 'appName', 'Car Parking');",
                  "ga('brisk.set', 'appVersion', 'Web-" + version + "');",
                  "ga('brisk.set', 'screenResolution', '1280x720');",
                  "ga('brisk.set', 'viewportSize', '1280x720');",
                  "ga('brisk.set', 'language', 'English');",
                  "ga('brisk.send', 'event', {'eventCategory': 'Game-0', 'eventAction': 'Start', "
                  "'eventLabel': 'GStart', 'eventValue': 0, 'sessionControl': 'start'});",
                  "ga('brisk.set', 'dimension2', 'kept');",
                  "ga('brisk.send', 'screenview', {'screenName': 'Garage'});",
                  "ga('brisk.send', 'event', {'eventCategory': 'Shop-0', 'eventAction': "
                  "'it\\'s \\\"x\\\"\\\\ \\x3C/script\\x3E\\x3C!-- ok', 'eventLabel': '', "
                  "'eventValue': 2, 'dimension7': 'once', 'metric1': 3});",
                  "ga('brisk.send', 'timing', {'timingCategory': 'Load', 'timingVar': 'Scene', "
                  "'timingValue': 40, 'timingLabel': 'first'});",
                  "ga('brisk.set', 'userId', 'u');",
                  "ga('brisk.set', 'dimension2', null);",
                  "ga('brisk.send', 'exception', {'exDescription': 'boom', 'exFatal': true});",
              }));
}

// In the first text, taking out the LF brings E2, 80 and A8 together, which is a line separator in
// UTF-8. Removing breaks in a single pass would leave it in the call, so the result must hold no
// break even after such joins.
TEST_F(GoogleAnalyticsTest, AWebBuildCallNeverCarriesALineBreakWhateverTheText) {
    // Removing one line break must not join the bytes around it into another.
    const std::vector<std::string> texts = {
        "a\xE2\n\x80\xA8"
        "b",  // LINE SEPARATOR once the LF is gone
        "a\xE2\x80\r\n\xA9"
        "b",  // PARAGRAPH SEPARATOR once CR and LF are gone
        "a\xE2\xE2\x80\xA8\x80\xA8"
        "b",  // one inside another
        "a\xC2\n\x85"
        "b",  // NEXT LINE
        "line\r\nbreak\xE2\x80\xA8",
    };
    TestEngine t(OnDevice("webgl"));
    GoogleAnalytics::InitSDK(kTrackingId, "Car Parking", false, false, false);
    for (const std::string& text : texts)
        GoogleAnalytics::LogScreenView(text);
    const auto& calls = GoogleAnalytics::pageScriptCalls();
    // This makes sure there are calls to look at; the loop below would pass on an empty list.
    ASSERT_GE(calls.size(), texts.size());
    for (const std::string& call : calls) {
        for (const char* lineBreak : {"\n", "\r", "\xE2\x80\xA8", "\xE2\x80\xA9", "\xC2\x85"})
            EXPECT_EQ(call.find(lineBreak), std::string::npos) << call;
    }
    // The last text loses its CR, LF and separator, and the letters on either side close up with
    // no space between them.
    EXPECT_EQ(calls.back(), "ga('brisk.send', 'screenview', {'screenName': 'linebreak'});");
}

// A dimension, a metric and a user id set before the start must reach the page's tracker before
// the start event is sent, or that first hit would go without them.
TEST_F(GoogleAnalyticsTest, AWebBuildTrackerTakesWhatWasSetBeforeInitialisation) {
    // The posted hits of other builds carry these from the first hit on; the page's tracker
    // must have them as well.
    TestEngine t(OnDevice("webgl"));
    GoogleAnalytics::SetDimension(2, "early");
    GoogleAnalytics::SetMetric(4, 5);
    GoogleAnalytics::SetUserId("player 'one'");
    GoogleAnalytics::InitSDK(kTrackingId, "Car Parking", false, false, false);
    const auto& calls = GoogleAnalytics::pageScriptCalls();
    // The start event is found by its label, and the calls before it are copied without it.
    const auto start = std::find_if(calls.begin(), calls.end(), [](const std::string& call) {
        return call.find("'GStart'") != std::string::npos;
    });
    ASSERT_NE(start, calls.end());
    const std::vector<std::string> beforeStart(calls.begin(), start);
    // The matcher ignores order and allows other calls, such as the one that creates the tracker.
    EXPECT_THAT(beforeStart, testing::IsSupersetOf({
                                 std::string("ga('brisk.set', 'dimension2', 'early');"),
                                 std::string("ga('brisk.set', 'metric4', 5);"),
                                 std::string("ga('brisk.set', 'userId', 'player \\'one\\'');"),
                             }));
}

}  // namespace
