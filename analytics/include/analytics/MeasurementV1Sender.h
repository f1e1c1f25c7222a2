// MeasurementV1Sender: the durable queue's default sender, v1 of the measurement protocol on
// its batch endpoint: each hit one URL-encoded line, at most 20 lines and 16 KB a request, each
// line at most 8 KB. A line is the hit's own fields, then the common ones, then its queue time:
//
//     t=event ec=<name> ea=<action> el=<label> ev=<value> v=1 tid cid an av [uid] qt
//
// where action, label and value are the event's parameters of those names (empty, empty, 0
// when absent or, for a value, negative) and qt is the milliseconds since the hit was made.
#pragma once

#include <string>

#include "analytics/HitSender.h"

namespace AnalyticsSDK {

class MeasurementV1Sender final : public HitSender {
  public:
    static constexpr std::size_t kMaxHits = 20;
    static constexpr std::size_t kMaxRequestBytes = 16 * 1024;
    static constexpr std::size_t kMaxHitBytes = 8 * 1024;

    /// `batchUrl` is the collector's batch endpoint (path /batch); `trackingId` the property.
    MeasurementV1Sender(std::string batchUrl, std::string trackingId);

    [[nodiscard]] const char* name() const override { return "v1"; }
    [[nodiscard]] std::size_t maxHitsPerRequest() const override { return kMaxHits; }
    [[nodiscard]] std::size_t HitBytes(const QueuedHit& hit,
                                       const SendContext& context) const override;
    [[nodiscard]] SenderRequest Make(std::span<const QueuedHit> hits,
                                     const SendContext& context) const override;

    /// The hit's line, URL-encoded.
    [[nodiscard]] std::string Line(const QueuedHit& hit, const SendContext& context) const;

    /// The batch endpoint beside a collection endpoint: its last "/collect" becomes "/batch".
    [[nodiscard]] static std::string BatchUrlOf(const std::string& collectUrl);

  private:
    std::string batchUrl_;
    std::string trackingId_;
};

}  // namespace AnalyticsSDK
