// IAnalyticListener: hears every ad outcome that the kit reports ("SuccessInter",
// "FailedInter", ...), with the kit's message, in the order they happen.
#pragma once

#include <string>

namespace MobileAdsSDK {

class IAnalyticListener {
  public:
    virtual ~IAnalyticListener() = default;
    virtual void LogEvent(const std::string& action, const std::string& message) = 0;
};

}  // namespace MobileAdsSDK
