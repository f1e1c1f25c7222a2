// Ga4Sender: the GA4 measurement protocol's sender of the durable queue, chosen by the build
// (a measurement id and an API secret). One request is one JSON body of at most 25 events:
//
//     {"client_id": ..., "user_id": ..., "timestamp_micros": <the oldest hit's time>,
//      "user_properties": {"name": {"value": ...}}, "consent": {"ad_user_data": "GRANTED", ...},
//      "events": [{"name": ..., "params": {...}}]}
//
// posted to <base>/mp/collect?measurement_id=ID&api_secret=SECRET. Texts of parameters are cut
// to 100 characters. In validation mode the path is /debug/mp/collect and the answer's
// validation messages are logged, one line each. The API secret is a setting: it travels in
// the request's address only and is never logged.
#pragma once

#include <string>

#include "analytics/HitSender.h"

namespace AnalyticsSDK {

struct Ga4Settings {
    /// Scheme and host of the collector, no trailing "/".
    std::string baseUrl{};
    std::string measurementId{};
    std::string apiSecret{};
    /// Post to the validation endpoint and log what it says.
    bool validate = false;
};

class Ga4Sender final : public HitSender {
  public:
    static constexpr std::size_t kMaxEvents = 25;
    /// The protocol's body bound is 130 kB; a little is kept back.
    static constexpr std::size_t kMaxRequestBytes = 128 * 1024;
    static constexpr std::size_t kMaxParamValueCharacters = 100;

    explicit Ga4Sender(Ga4Settings settings);

    [[nodiscard]] const char* name() const override { return "GA4"; }
    [[nodiscard]] std::size_t maxHitsPerRequest() const override { return kMaxEvents; }
    [[nodiscard]] std::size_t HitBytes(const QueuedHit& hit,
                                       const SendContext& context) const override;
    [[nodiscard]] SenderRequest Make(std::span<const QueuedHit> hits,
                                     const SendContext& context) const override;
    void Heard(long status, const std::string& body) override;

  private:
    Ga4Settings settings_;
};

}  // namespace AnalyticsSDK
