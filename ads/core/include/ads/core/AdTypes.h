// AdTypes: the kit's enumerations. Their member names are part of the data format: they appear
// as text in preference keys ("Android_Admob_UseSDK"), in the configuration ("MediationMode"),
// in the settings asset and in log lines, so each has one function giving its name and, where
// the kit reads it back, one parsing it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace MobileAdsSDK {

/// The type codes of the settings asset, the stored keys and the outcome reports. Each network
/// describes itself (NetworkRegistry) in its own folder under ads/networks; a network added
/// later takes a code above Unknow and is known by the name its description gives.
enum class AdvertiserType : int {
    Admob = 0,
    Vungle = 1,
    AdColony = 2,
    Ironsource = 3,
    Nimbus = 4,
    Facebook = 5,
    Chartboost = 6,
    Heyzap = 7,
    AppLovin = 8,
    Unknow = 9,  // the house ads
};

/// Id slots of a network; pairs of names share a slot.
enum class InfoAdsType : int {
    BannerId = 0,
    SDKKey = 0,
    AppSignature = 1,
    InterId = 1,
    RewardId = 2,
    AppId = 3,
    TestDeviceId = 3,
};

enum class MediationMode : int { OrderMediation = 0, PercentMediation = 1 };
enum class SupportedAdTypes : int { None = 0, Banner = 1, Interstitial = 2, Rewarded = 3 };
enum class BannerPosition : int { TOP = 0, BOTTOM = 1 };

// Declared for callers; nothing in the kit reads them.
enum class BannerType : int { Banner = 0, SmartBanner = 1 };
enum class GDPRConsent : int { Unset = 0, Accept = 1, Deny = 2 };
enum class AdsPlatforms : int { Android = 0, iOS = 1, Windows = 2 };

/// The member's name; a value without a member gives the name of the registered network of
/// that type (NetworkRegistry), else its number in decimal.
[[nodiscard]] std::string AdvertiserTypeName(AdvertiserType type);
/// The first name of the slot ("BannerId", "InterId", "RewardId", "AppId").
[[nodiscard]] std::string InfoAdsTypeName(InfoAdsType type);
[[nodiscard]] std::string MediationModeName(MediationMode mode);
[[nodiscard]] std::string SupportedAdTypesName(SupportedAdTypes type);
[[nodiscard]] std::string BannerPositionName(BannerPosition position);

/// The member named exactly `name`, else the registered network of that name.
[[nodiscard]] std::optional<AdvertiserType> ParseAdvertiserType(std::string_view name);
[[nodiscard]] std::optional<MediationMode> ParseMediationMode(std::string_view name);

}  // namespace MobileAdsSDK
