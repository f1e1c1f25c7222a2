// HitSender: how the durable queue's hits become requests to a collector. The queue hands a
// sender its oldest hits; the sender takes as many of them as one request may carry (a prefix)
// and makes that request. Two senders exist: MeasurementV1Sender (the default, v1's batch
// endpoint) and Ga4Sender (GA4's JSON events).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "analytics/AnalyticsConsent.h"
#include "analytics/HitEvent.h"

namespace AnalyticsSDK {

/// One hit waiting to go: when it was made (UTC microseconds) and what it says.
struct QueuedHit {
    std::int64_t timeMicros = 0;
    HitEvent event;
};

/// What every request of the moment carries besides its hits.
struct SendContext {
    /// UTC microseconds now.
    std::int64_t nowMicros = 0;
    std::string clientId;
    std::string userId;
    std::string appName;
    std::string appVersion;
    AnalyticsConsent consent;
    std::vector<std::pair<std::string, std::string>> userProperties;
};

struct SenderRequest {
    /// How many of the hits offered it carries (the first ones).
    std::size_t hits = 0;
    std::string url;
    std::string body;
    std::string contentType;
};

class HitSender {
  public:
    virtual ~HitSender() = default;
    /// "v1" or "GA4", for log lines.
    [[nodiscard]] virtual const char* name() const = 0;
    /// The most hits one request carries.
    [[nodiscard]] virtual std::size_t maxHitsPerRequest() const = 0;
    /// The bytes `hit` takes in a request (sent now), for the per-hit bound.
    [[nodiscard]] virtual std::size_t HitBytes(const QueuedHit& hit,
                                               const SendContext& context) const = 0;
    /// One request with as many of `hits` (never none when some are offered) as fit.
    [[nodiscard]] virtual SenderRequest Make(std::span<const QueuedHit> hits,
                                             const SendContext& context) const = 0;
    /// What the collector answered a request of this sender's (its status and body).
    virtual void Heard(long status, const std::string& body) {
        (void)status;
        (void)body;
    }
};

}  // namespace AnalyticsSDK
