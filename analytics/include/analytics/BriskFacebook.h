// BriskFacebook: reports an application install to the social graph without the vendor's SDK:
// one URL-encoded POST of a "MOBILE_APP_INSTALL" activity to GRAPH_URL "/" app id
// "/activities", run as a routine on a component the caller gives. The outcome is only logged:
// "Facebook inited: " with the answer's body (an error status's body too), or "Facebook error:
// True" when no answer came. Nothing is retried or stored, so every call posts again.
//
//     MobileAdsSDK::BriskFacebook::InitSDK(someComponent, "123456789012345");
//
// The app id becomes part of the request's path, so only an id of digits (as the graph gives)
// is taken; another is refused with an error line and nothing is posted.
#pragma once

#include <cstddef>
#include <string>

#include "engine/Component.h"
#include "engine/Routine.h"

namespace MobileAdsSDK {

class BriskFacebook {
  public:
    /// The graph's base address (scheme and host, no trailing "/"); the build sets it.
    static inline std::string GRAPH_URL = "http://127.0.0.1:47613";
    /// The largest answer read, in bytes: the body goes into the log.
    static constexpr std::size_t kMaxAnswerBytes = 64 * 1024;

    /// Starts `PostInstallActivity(appID)` on `mono`; returns at once.
    static void InitSDK(engine::Component& mono, const std::string& appID);
    /// Posts the install activity and logs the outcome.
    static engine::Routine PostInstallActivity(std::string appID);
};

}  // namespace MobileAdsSDK
