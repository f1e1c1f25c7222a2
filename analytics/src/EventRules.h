// EventRules: whether an event may be tracked: its name and parameter names as GA4 takes them
// (a letter, then letters, digits and underscores; at most 40 characters; no reserved event
// name, no reserved parameter name or prefix) and at most 25 parameters. The durable queue
// refuses an event that breaks them, whichever sender is in use, so the same calls feed both;
// user properties are held to GA4's rules for them.
#pragma once

#include <string>

#include "analytics/HitEvent.h"

namespace AnalyticsSDK::event_rules {

inline constexpr std::size_t kMaxNameLength = 40;
inline constexpr std::size_t kMaxParams = 25;

inline constexpr std::size_t kMaxUserPropertyNameLength = 24;
inline constexpr std::size_t kMaxUserPropertyValueCharacters = 36;

/// What is wrong with `event`; empty when nothing is.
[[nodiscard]] std::string Problem(const HitEvent& event);
/// What is wrong with a user property's name (at most 24 characters, no reserved name or
/// prefix); empty when nothing is.
[[nodiscard]] std::string UserPropertyProblem(const std::string& name);

}  // namespace AnalyticsSDK::event_rules
