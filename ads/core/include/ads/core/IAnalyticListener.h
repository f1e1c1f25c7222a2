// IAnalyticListener: hears every ad outcome that the kit reports ("SuccessInter",
// "FailedInter", ...), with the kit's message, in the order they happen.
#pragma once

#include <string>

namespace MobileAdsSDK {

class IAnalyticListener {
  public:
    virtual ~IAnalyticListener() = default;
    virtual void LogEvent(const std::string& action, const std::string& message) = 0;
    /// The same report with the placement it was asked for (the event name of ActionInter or
    /// ActionReward, empty without one). The kit calls this form; by default it is LogEvent.
    virtual void LogAdEvent(const std::string& action, const std::string& message,
                            const std::string& placement) {
        (void)placement;
        LogEvent(action, message);
    }
};

}  // namespace MobileAdsSDK
