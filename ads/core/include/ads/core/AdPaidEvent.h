// AdPaidEvent: the revenue of one shown ad, raised once per impression by the kit's facade and
// heard by the paid-event listeners (BaseMobileAdsSDKManager::addPaidEventListener), in
// registration order. Refused or failed shows raise none.
//
//     class Revenue : public MobileAdsSDK::IAdPaidListener {
//         void OnAdPaid(const MobileAdsSDK::AdPaidEvent& paid) override {
//             total += paid.valueMicros;   // 1 000 000 micros = 1 unit of `paid.currency`
//         }
//     };
#pragma once

#include <cstdint>
#include <string>

#include "ads/core/AdTypes.h"

namespace MobileAdsSDK {

/// How sure the value is, as the networks grade it.
enum class RevenuePrecision : int { Unknown = 0, Estimated = 1, PublisherDefined = 2, Precise = 3 };

/// What one impression is worth, as a network tells it.
struct AdImpressionValue {
    /// The ad unit (placement or zone) id that served it.
    std::string adUnit;
    std::int64_t valueMicros = 0;
    std::string currency = "USD";
    RevenuePrecision precision = RevenuePrecision::Unknown;
};

struct AdPaidEvent {
    AdvertiserType network = AdvertiserType::Unknow;
    SupportedAdTypes format = SupportedAdTypes::None;
    /// The event name the game asked with ("win", "skip"), empty when it gave none.
    std::string placement;
    /// The network's ad unit (placement or zone) id that served the impression.
    std::string adUnit;
    /// The value of the impression in millionths of `currency`.
    std::int64_t valueMicros = 0;
    /// ISO 4217 code ("USD").
    std::string currency;
    RevenuePrecision precision = RevenuePrecision::Unknown;
};

class IAdPaidListener {
  public:
    virtual ~IAdPaidListener() = default;
    virtual void OnAdPaid(const AdPaidEvent& paid) = 0;
};

[[nodiscard]] std::string RevenuePrecisionName(RevenuePrecision precision);

}  // namespace MobileAdsSDK
