// HitEvent: one event of the durable path, as the game tracks it and the hit store keeps it: a
// name and its parameters in order, each a text or a whole number. Either sender makes its own
// request of it (MeasurementV1Sender.h, Ga4Sender.h).
//
//     AnalyticsSDK::HitEvent event{"level_win", {{"level", 12}, {"label", "12"}}};
//     AnalyticsSDK::HitQueue::Track(std::move(event));
//
// The measurement-protocol (v1) sender reads the parameters "action", "label" and "value" as
// the hit's ea, el and ev, with the name as ec; the GA4 sender sends the name and every
// parameter.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace AnalyticsSDK {

struct HitEvent {
    using Value = std::variant<std::string, std::int64_t>;
    struct Param {
        std::string name;
        Value value;
    };

    std::string name;
    std::vector<Param> params;

    /// The parameter of that name; absent when there is none.
    [[nodiscard]] const Value* Find(std::string_view paramName) const;
    /// A parameter as text (a number in decimal); absent when there is none.
    [[nodiscard]] std::optional<std::string> Text(std::string_view paramName) const;

    /// The event as the store keeps it (a JSON object).
    [[nodiscard]] std::string Serialize() const;
    /// The event of a stored text; absent when the text is not one (a damaged row).
    [[nodiscard]] static std::optional<HitEvent> Parse(std::string_view stored);
};

/// A value as text: the text itself, a number in decimal.
[[nodiscard]] std::string ValueText(const HitEvent::Value& value);

}  // namespace AnalyticsSDK
