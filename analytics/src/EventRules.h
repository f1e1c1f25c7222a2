// EventRules: whether an event may be tracked: its name and parameter names as GA4 takes them
// (a letter, then letters, digits and underscores; at most 40 characters; no reserved event
// name, no reserved parameter name or prefix) and at most 25 parameters. The durable queue
// refuses an event that breaks them, whichever sender is in use, so the same calls feed both.
#pragma once

#include <string>

#include "analytics/HitEvent.h"

namespace AnalyticsSDK::event_rules {

inline constexpr std::size_t kMaxNameLength = 40;
inline constexpr std::size_t kMaxParams = 25;

/// What is wrong with `event`; empty when nothing is.
[[nodiscard]] std::string Problem(const HitEvent& event);

}  // namespace AnalyticsSDK::event_rules
