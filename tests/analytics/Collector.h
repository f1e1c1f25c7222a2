// Collector: what the analytics tests share. A loopback collection endpoint that answers as
// scripted and decodes every body it received with an independent decoder (Python's
// urllib.parse.parse_qsl, run as a child process), a log recorder, and a fixture that gives
// each test a fresh client pointed at the collector.
//
//     Collector collector;
//     collector.FailNext(2);                       // two 500 answers, then 200 OK
//     ...
//     ASSERT_TRUE(collector.WaitFor(t, 3));
//     auto hits = collector.Hits();                // each body as (name, value) pairs
//     EXPECT_EQ(Value(hits[0], "t"), "event");
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "KitFixture.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"

namespace analytics_testing {

using Fields = std::vector<std::pair<std::string, std::string>>;

/// What a Python script printed as JSON for `bodies` (its arguments): an array of one entry a
/// body, or an array of nulls (and a failed test) when the script failed.
inline nlohmann::json RunPythonDecoder(const char* script, const std::vector<std::string>& bodies) {
    std::vector<std::string> args = {"-c", script};
    args.insert(args.end(), bodies.begin(), bodies.end());
    const testing_support::ProcessRun run = testing_support::RunProcess("/usr/bin/python3", args);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const nlohmann::json decoded = nlohmann::json::parse(run.output, nullptr, false);
    if (run.exitCode != 0 || !decoded.is_array() || decoded.size() != bodies.size()) {
        ADD_FAILURE() << "the decoder gave: " << run.output;
        return nlohmann::json(std::vector<nlohmann::json>(bodies.size()));
    }
    return decoded;
}

/// Each form body decoded by Python's parse_qsl (blank values kept, strict parsing, UTF-8).
/// Fails the test when the decoder refuses any of them.
inline std::vector<Fields> DecodeWithPython(const std::vector<std::string>& bodies) {
    if (bodies.empty()) return {};
    static const char* const kScript =
        "import json, sys, urllib.parse\n"
        "print(json.dumps([urllib.parse.parse_qsl(b, keep_blank_values=True,\n"
        "    strict_parsing=True, encoding='utf-8', errors='strict') for b in sys.argv[1:]]))\n";
    const nlohmann::json decoded = RunPythonDecoder(kScript, bodies);
    std::vector<Fields> out;
    for (const auto& body : decoded) {
        Fields fields;
        for (const auto& pair : body)
            fields.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
        out.push_back(std::move(fields));
    }
    return out;
}

/// The names of a hit's fields, in order, joined by blanks.
inline std::string Names(const Fields& fields) {
    std::string names;
    for (const auto& [name, value] : fields)
        names += (names.empty() ? "" : " ") + name;
    return names;
}

/// The value of a field; absent when the hit has none.
inline std::optional<std::string> Value(const Fields& fields, const std::string& name) {
    for (const auto& [n, v] : fields)
        if (n == name) return v;
    return std::nullopt;
}

class Collector {
  public:
    Collector() {
        server.Route("/collect", [this](const testing_support::RecordedRequest&) {
            std::lock_guard lock(mutex_);
            if (script_.empty()) return testing_support::Reply::Text("");
            testing_support::Reply reply = std::move(script_.front());
            script_.pop_front();
            return reply;
        });
    }
    /// Every body is also checked by the independent decoder at the end.
    ~Collector() { (void)Hits(); }

    /// The next `count` requests are answered with `status`, then 200 OK again.
    void FailNext(int count, int status = 500) {
        for (int i = 0; i < count; ++i)
            Answer(testing_support::Reply::Text("failed", status));
    }
    /// Drops what is scripted: every following request gets 200 OK.
    void AnswerOkFromNow() {
        std::lock_guard lock(mutex_);
        script_.clear();
    }
    void Answer(testing_support::Reply reply) {
        std::lock_guard lock(mutex_);
        script_.push_back(std::move(reply));
    }

    [[nodiscard]] std::string Url() const { return server.Url("/collect"); }
    [[nodiscard]] std::size_t count() const { return server.RequestsTo("/collect").size(); }
    /// Frames until `n` hits have arrived.
    bool WaitFor(testing_support::TestEngine& t, std::size_t n) {
        return t.StepUntilNetwork([&] { return count() >= n; });
    }
    /// Every hit received, in arrival order, as the independent decoder reads it.
    [[nodiscard]] std::vector<Fields> Hits() const {
        std::vector<std::string> bodies;
        for (const auto& request : server.RequestsTo("/collect"))
            bodies.push_back(request.body);
        return DecodeWithPython(bodies);
    }

    testing_support::LoopbackServer server;

  private:
    std::mutex mutex_;
    std::deque<testing_support::Reply> script_;
};

/// Every log line while it lives, as "[Level] message": the kit tests' recorder, with counts
/// and prefixes.
class LogLines : public kit_testing::LogRecorder {
  public:
    [[nodiscard]] int Count(const std::string& line) const {
        int n = 0;
        for (const std::string& l : lines)
            n += l == line;
        return n;
    }
    [[nodiscard]] bool HasPrefix(const std::string& prefix) const {
        for (const std::string& l : lines)
            if (l.rfind(prefix, 0) == 0) return true;
        return false;
    }
};

/// A fresh client (as a new process has it) pointed at the test's collector.
class AnalyticsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AnalyticsSDK::GoogleAnalytics::ResetState();
        AnalyticsSDK::GoogleAnalytics::UA_COLLECT_URL = collector.Url();
    }
    void TearDown() override { AnalyticsSDK::GoogleAnalytics::ResetState(); }

    Collector collector;
};

}  // namespace analytics_testing
