// BatchCollector: a loopback collector for the durable hit queue: v1's batch endpoint and
// GA4's collection and validation endpoints, answering each request as scripted (200 when
// nothing is), and reading back what arrived: each batch's lines decoded by Python's form
// decoder, each GA4 body decoded by Python's json module.
//
//     BatchCollector collector;
//     collector.AnswerNext(3, 500);                // three 500 answers, then 200
//     auto batches = collector.Batches();          // per request, per line, (name, value) pairs
#pragma once

#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Collector.h"
#include "engine/Encoding.h"

namespace analytics_testing {

class BatchCollector {
  public:
    BatchCollector() {
        for (const char* path : {"/batch", "/mp/collect", "/debug/mp/collect"}) {
            server.Route(path, [this](const testing_support::RecordedRequest&) {
                std::lock_guard lock(mutex_);
                if (script_.empty()) return testing_support::Reply::Text(answer_);
                testing_support::Reply reply = std::move(script_.front());
                script_.pop_front();
                return reply;
            });
        }
    }

    /// The next `count` requests get `status`.
    void AnswerNext(int count, int status) {
        std::lock_guard lock(mutex_);
        for (int i = 0; i < count; ++i)
            script_.push_back(testing_support::Reply::Text("failed", status));
    }
    /// Drops what is scripted: every following request gets 200.
    void AnswerOkFromNow() {
        std::lock_guard lock(mutex_);
        script_.clear();
    }
    /// The body of every 200 answer from now on.
    void AnswerOkWith(std::string body) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(body);
    }

    [[nodiscard]] std::string Url(const std::string& path) const { return server.Url(path); }
    [[nodiscard]] std::size_t count(const std::string& path = "/batch") const {
        return server.RequestsTo(path).size();
    }
    [[nodiscard]] std::vector<std::string> Bodies(const std::string& path = "/batch") const {
        std::vector<std::string> bodies;
        for (const auto& request : server.RequestsTo(path))
            bodies.push_back(request.body);
        return bodies;
    }
    /// Every v1 batch, each line decoded independently.
    [[nodiscard]] std::vector<std::vector<Fields>> Batches() const {
        std::vector<std::string> lines;
        std::vector<std::size_t> sizes;
        for (const std::string& body : Bodies()) {
            std::size_t n = 0;
            std::size_t start = 0;
            while (start <= body.size()) {
                const std::size_t end = std::min(body.find('\n', start), body.size());
                lines.push_back(body.substr(start, end - start));
                ++n;
                start = end + 1;
            }
            sizes.push_back(n);
        }
        const std::vector<Fields> decoded = DecodeWithPython(lines);
        std::vector<std::vector<Fields>> batches;
        std::size_t at = 0;
        for (const std::size_t n : sizes) {
            batches.emplace_back(decoded.begin() + static_cast<std::ptrdiff_t>(at),
                                 decoded.begin() + static_cast<std::ptrdiff_t>(at + n));
            at += n;
        }
        return batches;
    }
    /// The labels (el) of every hit received, in arrival order.
    [[nodiscard]] std::vector<std::string> Labels() const {
        std::vector<std::string> labels;
        for (const auto& batch : Batches())
            for (const Fields& hit : batch)
                labels.push_back(Value(hit, "el").value_or("?"));
        return labels;
    }

    testing_support::LoopbackServer server;

  private:
    std::mutex mutex_;
    std::deque<testing_support::Reply> script_;
    std::string answer_;
};

/// JSON bodies decoded by Python's json module (strict: no NaN, no duplicate keys accepted
/// silently); fails the test when any does not decode.
inline std::vector<nlohmann::json> DecodeJsonWithPython(const std::vector<std::string>& bodies) {
    if (bodies.empty()) return {};
    static const char* const kScript =
        "import json, sys\n"
        "def pairs(p):\n"
        "    keys = [k for k, _ in p]\n"
        "    assert len(keys) == len(set(keys)), 'duplicate key'\n"
        "    return dict(p)\n"
        "def bad(c):\n"
        "    raise ValueError(c)\n"
        "print(json.dumps([json.loads(b, object_pairs_hook=pairs, parse_constant=bad)\n"
        "    for b in sys.argv[1:]]))\n";
    return RunPythonDecoder(kScript, bodies).get<std::vector<nlohmann::json>>();
}

}  // namespace analytics_testing
