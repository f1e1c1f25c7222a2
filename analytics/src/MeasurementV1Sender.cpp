/*
 * Turns queued hits into one plain-text batch body, a form-encoded line per hit. Line does the
 * encoding for both HitBytes, which measures a hit, and Make, which packs hits from the front
 * until a limit is met.
 */
#include "analytics/MeasurementV1Sender.h"

#include <algorithm>
#include <utility>

#include "analytics/AnalyticData.h"

namespace AnalyticsSDK {

MeasurementV1Sender::MeasurementV1Sender(std::string batchUrl, std::string trackingId)
    : batchUrl_(std::move(batchUrl)), trackingId_(std::move(trackingId)) {}

std::string MeasurementV1Sender::Line(const QueuedHit& hit, const SendContext& context) const {
    const HitEvent& event = hit.event;
    std::int64_t value = 0;
    // A value that is missing or not an integer is sent as 0, and a negative one is raised to 0.
    if (const auto* v = event.Find("value"); v && std::holds_alternative<std::int64_t>(*v))
        value = std::max<std::int64_t>(0, std::get<std::int64_t>(*v));
    AnalyticData data;
    data.AddField("t", "event");
    data.AddField("ec", event.name);
    data.AddField("ea", event.Text("action").value_or(""));
    data.AddField("el", event.Text("label").value_or(""));
    data.AddField("ev", std::to_string(value));
    data.AddField("v", "1");
    data.AddField("tid", trackingId_);
    data.AddField("cid", context.clientId);
    data.AddField("an", context.appName);
    data.AddField("av", context.appVersion);
    if (!context.userId.empty()) data.AddField("uid", context.userId);
    // Microseconds cut to whole milliseconds: 2,500,900 becomes 2500. A hit stamped later than now
    // counts as 0.
    const std::int64_t waitedMs =
        std::max<std::int64_t>(0, context.nowMicros - hit.timeMicros) / 1000;
    data.AddField("qt", std::to_string(waitedMs));
    return data.GetWWForm().Encode();
}

std::size_t MeasurementV1Sender::HitBytes(const QueuedHit& hit, const SendContext& context) const {
    return Line(hit, context).size();
}

SenderRequest MeasurementV1Sender::Make(std::span<const QueuedHit> hits,
                                        const SendContext& context) const {
    SenderRequest request;
    request.url = batchUrl_;
    request.contentType = "text/plain";
    for (const QueuedHit& hit : hits) {
        if (request.hits == kMaxHits) break;
        const std::string line = Line(hit, context);
        const std::size_t grown = request.body.size() + (request.hits > 0 ? 1 : 0) + line.size();
        // The first hit goes in whatever its size; otherwise a hit over the limit would yield an
        // empty request. The returned count tells how many leading hits the body holds.
        if (request.hits > 0 && grown > kMaxRequestBytes) break;
        if (request.hits > 0) request.body.push_back('\n');
        request.body += line;
        ++request.hits;
    }
    return request;
}

// Replaces the last "/collect" and keeps what follows it; a URL without one comes back unchanged.
std::string MeasurementV1Sender::BatchUrlOf(const std::string& collectUrl) {
    const std::string path = "/collect";
    const std::size_t at = collectUrl.rfind(path);
    if (at == std::string::npos) return collectUrl;
    std::string batch = collectUrl;
    batch.replace(at, path.size(), "/batch");
    return batch;
}

}  // namespace AnalyticsSDK
