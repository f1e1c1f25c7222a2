// The analytics kit's log lines: to the engine log, and only while the client's IsLogger
// switch is on (the few lines that must always be seen are written directly).
#pragma once

#include <string_view>

#include "analytics/GoogleAnalytics.h"
#include "engine/Log.h"

namespace AnalyticsSDK::analytics_log {

inline void Debug(std::string_view message) {
    if (GoogleAnalytics::IsLogger()) engine::Log::Info(message);
}
inline void Warning(std::string_view message) {
    if (GoogleAnalytics::IsLogger()) engine::Log::Warning(message);
}
inline void Error(std::string_view message) {
    if (GoogleAnalytics::IsLogger()) engine::Log::Error(message);
}

}  // namespace AnalyticsSDK::analytics_log
