// MetricaUtils: the game's bridge to the app-metrics service. `Init` activates the service
// with the game's key (once: the host object "AppMetrica" is made on the first call and kept
// across scene loads) and registers one `AnalyticListenner` with the ad kit, so every ad
// outcome becomes one "Ads" event however often the garage calls `Init`. Three purchase events
// are offered for a purchase flow. Every event is followed by a send of the buffered events.
//
//     BriskKit::MetricaUtils::Init(settings.metricaKey);   // at every garage start
//     BriskKit::MetricaUtils::Purchase("coins_1000", false);  // "PurchaseFailed" {"Android": sku}
#pragma once

#include <string>

#include "ads/core/IAnalyticListener.h"

namespace BriskKit {

/// Forwards each ad outcome as the event "Ads" {"action": action, "message": message}.
class AnalyticListenner : public MobileAdsSDK::IAnalyticListener {
  public:
    void LogEvent(const std::string& action, const std::string& message) override;
};

class MetricaUtils {
  public:
    /// The name of the service's host object.
    static inline const char* const OBJECT_NAME = "AppMetrica";

    /// Activates the service with `ApiKey` unless a host exists, and registers the listener
    /// with the ad kit unless it has been registered with it already.
    static void Init(const std::string& ApiKey);
    /// The event "Restore", without parameters.
    static void Restore();
    /// The event "AddToCart" {"Android": sku}.
    static void AddToCart(const std::string& sku);
    /// "PurchaseDone" or, when `success` is false, "PurchaseFailed", with {"Android": sku}.
    static void Purchase(const std::string& sku, bool success);
};

}  // namespace BriskKit
