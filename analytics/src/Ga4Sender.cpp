/*
 * Builds GA4 Measurement Protocol requests as JSON: fields shared by the whole request first, then
 * as many hits from the front of the span as the count and byte bounds allow. The request reports
 * how many hits it took, so the rest are left for another one. Sizes are measured on the same
 * serialized form that is sent. In validation mode requests go to the debug endpoint, and its
 * answers are read only to be logged.
 */
#include "analytics/Ga4Sender.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "AnalyticsText.h"
#include "engine/Encoding.h"
#include "engine/Log.h"

namespace AnalyticsSDK {

namespace {

// Unknown would also read as DENIED, so Make calls this only for a status that is settled.
const char* ConsentText(ConsentStatus status) {
    return status == ConsentStatus::Granted ? "GRANTED" : "DENIED";
}

nlohmann::json EventJson(const HitEvent& event) {
    nlohmann::json params = nlohmann::json::object();
    // Assigning by name means a repeated parameter keeps its last value. Texts are cut here,
    // before any size is measured.
    for (const HitEvent::Param& p : event.params) {
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            params[p.name] = text::FirstCharacters(*text, Ga4Sender::kMaxParamValueCharacters);
        } else {
            params[p.name] = std::get<std::int64_t>(p.value);
        }
    }
    return {{"name", event.name}, {"params", std::move(params)}};
}

std::string Dump(const nlohmann::json& json) {
    // Compact output. Invalid UTF-8 is replaced, because the library's default handler would throw
    // on it.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

Ga4Sender::Ga4Sender(Ga4Settings settings) : settings_(std::move(settings)) {}

std::size_t Ga4Sender::HitBytes(const QueuedHit& hit, const SendContext&) const {
    return Dump(EventJson(hit.event)).size();
}

SenderRequest Ga4Sender::Make(std::span<const QueuedHit> hits, const SendContext& context) const {
    nlohmann::json body = nlohmann::json::object();
    body["client_id"] = context.clientId;
    if (!context.userId.empty()) body["user_id"] = context.userId;
    if (!hits.empty()) body["timestamp_micros"] = hits.front().timeMicros;
    if (!context.userProperties.empty()) {
        nlohmann::json properties = nlohmann::json::object();
        for (const auto& [name, value] : context.userProperties)
            properties[name] = {{"value", value}};
        body["user_properties"] = std::move(properties);
    }
    const AnalyticsConsent& consent = context.consent;
    // With both answers Unknown the whole object is left out, rather than sent as a denial.
    if (consent.adUserData != ConsentStatus::Unknown ||
        consent.adPersonalization != ConsentStatus::Unknown) {
        nlohmann::json c = nlohmann::json::object();
        if (consent.adUserData != ConsentStatus::Unknown)
            c["ad_user_data"] = ConsentText(consent.adUserData);
        if (consent.adPersonalization != ConsentStatus::Unknown)
            c["ad_personalization"] = ConsentText(consent.adPersonalization);
        body["consent"] = std::move(c);
    }
    SenderRequest request;
    // The empty list takes 12 of the 16 bytes. Each event is counted with one comma, though the
    // first has none, so the estimate runs 5 bytes over the real size.
    const std::size_t frame = Dump(body).size() + 16;  // ,"events":[] and its commas' room
    std::size_t eventBytes = 0;
    nlohmann::json events = nlohmann::json::array();
    for (const QueuedHit& hit : hits) {
        if (request.hits == kMaxEvents) break;
        nlohmann::json event = EventJson(hit.event);
        const std::size_t bytes = Dump(event).size() + 1;
        // The first hit is taken whatever its size, so a non-empty span always yields a request
        // with at least one event.
        if (request.hits > 0 && frame + eventBytes + bytes > kMaxRequestBytes) break;
        eventBytes += bytes;
        events.push_back(std::move(event));
        ++request.hits;
    }
    body["events"] = std::move(events);
    request.body = Dump(body);
    request.contentType = "application/json";
    request.url = settings_.baseUrl + (settings_.validate ? "/debug/mp/collect" : "/mp/collect") +
                  "?measurement_id=" + engine::UrlEncode(settings_.measurementId) +
                  "&api_secret=" + engine::UrlEncode(settings_.apiSecret);
    return request;
}

void Ga4Sender::Heard(long status, const std::string& body) {
    if (!settings_.validate) return;
    // With exceptions off, a body that is not JSON gives a discarded value instead of a throw.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    // The iterator is dereferenced only in the last test below, after the earlier ones have ruled
    // out a non-object and a missing key.
    const auto messages = answer.is_object() ? answer.find("validationMessages") : answer.end();
    if (answer.is_discarded() || !answer.is_object() || messages == answer.end() ||
        !messages->is_array()) {
        engine::Log::Warning("analytics: GA4 validation: the answer (status " +
                             std::to_string(status) + ") holds no validation messages");
        return;
    }
    if (messages->empty()) {
        engine::Log::Info("analytics: GA4 validation: the request is valid");
        return;
    }
    // A missing or non-text member becomes empty, so an odd message is still logged.
    auto field = [](const nlohmann::json& m, const char* name) {
        const auto it = m.find(name);
        return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    for (const auto& m : *messages) {
        if (!m.is_object()) continue;
        engine::Log::Warning("analytics: GA4 validation: " + field(m, "fieldPath") + ": " +
                             field(m, "description") + " (" + field(m, "validationCode") + ")");
    }
}

}  // namespace AnalyticsSDK
