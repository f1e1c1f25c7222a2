/*
 * Looks up an event's parameters and converts the event to and from the JSON text in which
 * HitQueue stores it. Parse accepts the shape that Serialize writes and answers nullopt for
 * anything else, so a change to one needs the same change in the other.
 */
#include "analytics/HitEvent.h"

#include <nlohmann/json.hpp>

namespace AnalyticsSDK {

// With duplicate names the first one wins. The pointer leads into params and is valid only until
// that list changes.
const HitEvent::Value* HitEvent::Find(std::string_view paramName) const {
    for (const Param& p : params)
        if (p.name == paramName) return &p.value;
    return nullptr;
}

std::optional<std::string> HitEvent::Text(std::string_view paramName) const {
    if (const Value* v = Find(paramName)) return ValueText(*v);
    return std::nullopt;
}

std::string ValueText(const HitEvent::Value& value) {
    if (const auto* text = std::get_if<std::string>(&value)) return *text;
    return std::to_string(std::get<std::int64_t>(value));
}

// {"n": name, "p": [[name, value], ...]}: an array keeps the parameters' order.
std::string HitEvent::Serialize() const {
    // Starts as an explicit array so that an event without parameters is written as [], which
    // Parse accepts; a default json value would be written as null.
    nlohmann::json params_ = nlohmann::json::array();
    for (const Param& p : params) {
        if (const auto* text = std::get_if<std::string>(&p.value)) {
            params_.push_back({p.name, *text});
        } else {
            params_.push_back({p.name, std::get<std::int64_t>(p.value)});
        }
    }
    // Invalid UTF-8 in a caller's text is replaced, never a reason to lose the event.
    return nlohmann::json{{"n", name}, {"p", std::move(params_)}}.dump(
        -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<HitEvent> HitEvent::Parse(std::string_view stored) {
    // The false turns exceptions off, so malformed text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(stored, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    const auto n = doc.find("n");
    const auto p = doc.find("p");
    if (n == doc.end() || !n->is_string() || p == doc.end() || !p->is_array()) return std::nullopt;
    HitEvent event;
    event.name = n->get<std::string>();
    for (const auto& pair : *p) {
        // One bad pair rejects the whole event instead of yielding a partial one.
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string()) return std::nullopt;
        if (pair[1].is_string()) {
            event.params.push_back({pair[0].get<std::string>(), pair[1].get<std::string>()});
        } else if (pair[1].is_number_integer()) {
            // Integers such as 7 are taken; 7.5, true and null fall to the branch below.
            event.params.push_back({pair[0].get<std::string>(), pair[1].get<std::int64_t>()});
        } else {
            return std::nullopt;
        }
    }
    return event;
}

}  // namespace AnalyticsSDK
