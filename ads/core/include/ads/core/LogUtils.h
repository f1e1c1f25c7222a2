// LogUtils: the ad kit's logger. Every line goes to the engine log under the tag "Google", and
// only while the kit's logger switch (`BaseMobileAdsSDKManager::IsEnableLogger()`) is on: with
// the switch off nothing is written, errors included. The few start-up lines that must always
// be seen go to the engine log directly.
//
// A line given in parts is put together only when it is written, so a request path that logs
// costs nothing while the switch is off:
//
//     LogUtils::Log("AdsManager Got Inter loaded from index: ", index, " ads: ", name);
#pragma once

#include <concepts>
#include <string>
#include <string_view>

namespace MobileAdsSDK {

namespace log_detail {

inline void Append(std::string& line, std::string_view part) {
    line += part;
}
// A template, so that a text never takes the boolean form through its pointer.
template <std::same_as<bool> T>
void Append(std::string& line, T value) {
    line += value ? "True" : "False";
}
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char>) void Append(std::string& line, T value) {
    line += std::to_string(value);
}

/// The parts one after the other, in one allocation for lines of usual length.
template <typename... Parts>
std::string Join(const Parts&... parts) {
    std::string line;
    line.reserve(64);
    (Append(line, parts), ...);
    return line;
}

}  // namespace log_detail

class LogUtils {
  public:
    static inline const std::string TAG = "Google";

    /// Whether lines are written now.
    [[nodiscard]] static bool Enabled();

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);

    // The same, from parts: texts, integers, and booleans written "True"/"False".
    template <typename... Parts>
    requires(sizeof...(Parts) > 1) static void Log(const Parts&... parts) {
        if (Enabled()) Log(std::string_view(log_detail::Join(parts...)));
    }
    template <typename... Parts>
    requires(sizeof...(Parts) > 1) static void LogWarning(const Parts&... parts) {
        if (Enabled()) LogWarning(std::string_view(log_detail::Join(parts...)));
    }
    template <typename... Parts>
    requires(sizeof...(Parts) > 1) static void LogError(const Parts&... parts) {
        if (Enabled()) LogError(std::string_view(log_detail::Join(parts...)));
    }
};

}  // namespace MobileAdsSDK
