#include "ads/networks/SdkSignals.h"

#include <algorithm>

#include "ads/core/StorePref.h"
#include "engine/Engine.h"

namespace MobileAdsSDK {

namespace adsim = platform::adsim;

adsim::Privacy PrivacyFor(const ConsentState& state) {
    adsim::Privacy privacy;
    privacy.nonPersonalised = !state.PersonalisedAllowed();
    privacy.childDirected = state.ChildTreatment();
    privacy.consentString = state.tcfString;
    privacy.usPrivacy = state.usPrivacy;
    privacy.gppString = state.gppString;
    return privacy;
}

std::int64_t PriceFloorMicros(AdvertiserType network) {
    return std::max(0, StorePref::GetAdvertiserPref(network, StorePref::PRICE_FLOOR, 0));
}

std::optional<adsim::Format> SdkFormat(SupportedAdTypes format) {
    switch (format) {
        case SupportedAdTypes::Banner:
            return adsim::Format::Banner;
        case SupportedAdTypes::Interstitial:
            return adsim::Format::Interstitial;
        case SupportedAdTypes::Rewarded:
            return adsim::Format::Rewarded;
        case SupportedAdTypes::None:
            break;
    }
    return std::nullopt;
}

std::optional<AdImpressionValue> SdkImpressionValue(std::string_view network,
                                                    SupportedAdTypes format) {
    const std::optional<adsim::Format> sdkFormat = SdkFormat(format);
    if (!sdkFormat || !engine::Engine::TryCurrent()) return std::nullopt;
    const std::optional<adsim::Impression> shown =
        adsim::Simulator::Current().LastImpression(network, *sdkFormat);
    if (!shown) return std::nullopt;
    AdImpressionValue value;
    value.adUnit = shown->unit.unitId;
    value.valueMicros = shown->valueMicros;
    value.currency = "USD";
    value.precision = RevenuePrecision::Estimated;
    return value;
}

std::optional<std::uint64_t> SdkImpressionCount(std::string_view network, SupportedAdTypes format) {
    const std::optional<adsim::Format> sdkFormat = SdkFormat(format);
    if (!sdkFormat || !engine::Engine::TryCurrent()) return std::nullopt;
    return adsim::Simulator::Current().ImpressionCount(network, *sdkFormat);
}

std::optional<double> SdkReadyAge(std::string_view network, SupportedAdTypes format,
                                  const std::string& unitId) {
    const std::optional<adsim::Format> sdkFormat = SdkFormat(format);
    if (!sdkFormat || !engine::Engine::TryCurrent()) return std::nullopt;
    return adsim::Simulator::Current().ReadyAge({std::string(network), *sdkFormat, unitId});
}

std::optional<double> SdkReadyAge(const adsim::UnitKey& unit) {
    if (!engine::Engine::TryCurrent()) return std::nullopt;
    return adsim::Simulator::Current().ReadyAge(unit);
}

void SdkExpire(const adsim::UnitKey& unit) {
    if (engine::Engine::TryCurrent()) adsim::Simulator::Current().ExpireNow(unit);
}

void SdkExpire(std::string_view network, SupportedAdTypes format, const std::string& unitId) {
    const std::optional<adsim::Format> sdkFormat = SdkFormat(format);
    if (!sdkFormat || !engine::Engine::TryCurrent()) return;
    adsim::Simulator::Current().ExpireNow({std::string(network), *sdkFormat, unitId});
}

}  // namespace MobileAdsSDK
