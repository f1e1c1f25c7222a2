// LogUtils: the ad kit's logger. Every line goes to the engine log under the tag "Google", and
// only while the kit's logger switch (`BaseMobileAdsSDKManager::IsEnableLogger()`) is on: with
// the switch off nothing is written, errors included. The few start-up lines that must always
// be seen go to the engine log directly.
#pragma once

#include <string>
#include <string_view>

namespace MobileAdsSDK {

class LogUtils {
  public:
    static inline const std::string TAG = "Google";

    static void Log(std::string_view message);
    static void LogWarning(std::string_view message);
    static void LogError(std::string_view message);
};

}  // namespace MobileAdsSDK
