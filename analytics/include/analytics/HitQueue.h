// HitQueue: the durable path of the analytics kit. Every tracked event is written to the hit
// store (HitStore.h) before anything tries to send it, and removed once the collector answers
// 2xx; a hit outlives restarts and kills of the process. One component, on the surviving object
// "Analytics Hit Queue", sends the oldest hits in batches through the sender the build chose
// (MeasurementV1Sender by default, Ga4Sender with a GA4 measurement id and secret):
//
//     AnalyticsSDK::HitQueue::Start({.file = dataDir / "analytics.sqlite",
//                                    .sender = std::make_shared<MeasurementV1Sender>(url, tid)});
//     AnalyticsSDK::HitQueue::SetConsent({.analytics = AnalyticsSDK::ConsentStatus::Granted});
//     AnalyticsSDK::HitQueue::Track({"level_start", {{"level", 12}}});
//
// Sending, at most one request in flight and at most one started a frame:
// - nothing while consent is not Granted (Unknown waits, Denied sends nothing and keeps
//   nothing new) or while the device is offline (`SetOnline`);
// - hits older than four hours are dropped and counted before a batch is read;
// - 2xx removes the batch's hits; another 4xx removes them too, counted and logged, and they
//   are never retried; no answer or a 5xx keeps them and waits (RetrySchedule: 1 s doubling to
//   5 minutes, with jitter), as does a 429;
// - a hit over 8 KB as its sender writes it is refused when tracked, with a log line, and
//   counted; an event whose names GA4 would refuse is refused too, whatever the sender.
// A kill loses no hit; a kill between the collector's answer and the removal sends that batch
// again on the next start. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsConsent.h"
#include "analytics/HitEvent.h"
#include "analytics/HitSender.h"
#include "analytics/HitStore.h"
#include "engine/Component.h"
#include "engine/Routine.h"

namespace AnalyticsSDK {

class RetrySchedule;

struct HitQueueConfig {
    /// The store's file; empty keeps the hits in memory.
    std::filesystem::path file{};
    HitStoreLimits limits{};
    /// Null sends nothing (hits wait in the store).
    std::shared_ptr<HitSender> sender{};
    /// Hits older than this are dropped unsent.
    double maxAgeSeconds = 4.0 * 3600.0;
    /// The jitter's seed; 0 draws one.
    std::uint32_t jitterSeed = 0;
    /// Empty: the device's unique identifier.
    std::string clientId{};
    /// Empty: the application's product name and its platform-prefixed version.
    std::string appName{};
    std::string appVersion{};
    AnalyticsConsent consent{};
};

class HitQueue : public engine::Component {
  public:
    static inline const char* const OBJECT_NAME = "Analytics Hit Queue";

    /// What happened to hits since the queue started.
    struct Counts {
        std::size_t tracked = 0;
        std::size_t sent = 0;
        /// Removed by the store's bounds, oldest first.
        std::size_t evicted = 0;
        /// Dropped for being older than the age bound.
        std::size_t expired = 0;
        /// Refused when tracked: over 8 KB.
        std::size_t tooLarge = 0;
        /// Refused when tracked: names or counts the protocol refuses.
        std::size_t invalid = 0;
        /// Not kept because consent was denied.
        std::size_t withoutConsent = 0;
        /// Removed after a 4xx answer.
        std::size_t rejected = 0;
        /// Requests that got no answer or a 5xx.
        std::size_t failedRequests = 0;
    };

    /// Moments of a send, for whoever watches the queue work (a fault-injection probe).
    enum class SendStage { Posted, Answered, Removed };

    /// Makes the queue of the running engine (replacing one started before) and opens its store.
    static HitQueue& Start(HitQueueConfig config);
    /// The running queue; null before Start.
    [[nodiscard]] static HitQueue* Current();
    /// Writes `event` to the store; false when it is refused or no queue runs.
    static bool Track(HitEvent event);
    static void SetConsent(AnalyticsConsent consent);
    static void SetUserId(std::string userId);
    /// A user property of the GA4 requests: a name GA4 refuses (over 24 characters, reserved)
    /// is refused with a log line, a value over 36 characters is cut.
    static void SetUserProperty(std::string name, std::string value);

    ~HitQueue() override;

    void SetOnline(bool online) { online_ = online; }
    [[nodiscard]] const Counts& counts() const { return counts_; }
    [[nodiscard]] HitStore& store() { return *store_; }
    [[nodiscard]] const AnalyticsConsent& consent() const { return config_.consent; }
    /// Seconds since start from which the next send may go.
    [[nodiscard]] double retryAt() const { return retryAt_; }
    [[nodiscard]] bool sending() const { return inFlight_; }
    /// Hears every send's moments; empty hears nothing.
    std::function<void(SendStage)> stageObserver;

    /// UTC microseconds now, on the engine's clock.
    [[nodiscard]] static std::int64_t NowMicros();

    void Update() override;

  private:
    [[nodiscard]] SendContext Context() const;
    engine::Routine Send(std::vector<std::int64_t> ids, SenderRequest request);
    void Observe(SendStage stage) const {
        if (stageObserver) stageObserver(stage);
    }

    HitQueueConfig config_;
    std::unique_ptr<HitStore> store_;
    std::unique_ptr<RetrySchedule> retry_;
    std::vector<std::pair<std::string, std::string>> userProperties_;
    std::string userId_;
    Counts counts_;
    bool online_ = true;
    bool inFlight_ = false;
    double retryAt_ = 0.0;
    std::int64_t lastSendFrame_ = -1;
};

}  // namespace AnalyticsSDK
