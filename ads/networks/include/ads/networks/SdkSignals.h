// SdkSignals: what the adapters tell their SDKs of the player's privacy, and what the SDKs
// tell back of an impression's value and of a loaded ad's age. The six SDK stand-ins all ride
// the ad-network simulator, which answers for them by network name ("AdMob", "ironSource").
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "ads/core/AdPaidEvent.h"
#include "ads/core/AdTypes.h"
#include "ads/core/ConsentState.h"
#include "platform/adsim/Simulator.h"

namespace MobileAdsSDK {

/// The privacy an SDK is told for `state`: non-personalised ads when the player's data may not
/// be used, child-directed treatment for children, and the consent strings as they are.
[[nodiscard]] platform::adsim::Privacy PrivacyFor(const ConsentState& state);
/// The network's price floor ("PriceFloor"), in micros; 0: none.
[[nodiscard]] std::int64_t PriceFloorMicros(AdvertiserType network);
/// The simulator's format of a kit format (None: none).
[[nodiscard]] std::optional<platform::adsim::Format> SdkFormat(SupportedAdTypes format);
/// What the last impression of `format` from the SDK of `network` was worth: estimated, in
/// US dollars; absent when none was shown.
[[nodiscard]] std::optional<AdImpressionValue> SdkImpressionValue(std::string_view network,
                                                                  SupportedAdTypes format);
/// How many ads of `format` the SDK of `network` has put on screen so far; absent without a
/// running engine.
[[nodiscard]] std::optional<std::uint64_t> SdkImpressionCount(std::string_view network,
                                                              SupportedAdTypes format);
/// Seconds since the ready ad of the unit `unitId` was filled; absent when none is ready.
[[nodiscard]] std::optional<double> SdkReadyAge(std::string_view network, SupportedAdTypes format,
                                                const std::string& unitId);
/// The same for the simulator's unit of an SDK.
[[nodiscard]] std::optional<double> SdkReadyAge(const platform::adsim::UnitKey& unit);
/// The ready ads of the unit expire now, as the SDK drops an ad it will not show.
void SdkExpire(const platform::adsim::UnitKey& unit);
void SdkExpire(std::string_view network, SupportedAdTypes format, const std::string& unitId);

}  // namespace MobileAdsSDK
