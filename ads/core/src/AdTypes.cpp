/*
 * Converts the kit's enums to names and, for networks and mediation modes, names back to enums.
 * Networks go through the built-in table first and the NetworkRegistry second, in both directions,
 * so a built-in name wins over a registered one. A value without a name is written as its number,
 * while an unknown name parses to nullopt.
 */
#include "ads/core/AdTypes.h"

#include <array>
#include <string>

#include "ads/core/NetworkRegistry.h"

namespace MobileAdsSDK {

namespace {

// The position is the enumerator's value, so index 3 is "Ironsource": reordering changes which
// network a name means, and a changed spelling makes settings with the old one unreadable.
constexpr std::array<std::string_view, 10> kAdvertiserNames = {
    "Admob",    "Vungle",     "AdColony", "Ironsource", "Nimbus",
    "Facebook", "Chartboost", "Heyzap",   "AppLovin",   "Unknow"};

std::string NumberName(int value) {
    return std::to_string(value);
}

}  // namespace

std::string AdvertiserTypeName(AdvertiserType type) {
    const int v = static_cast<int>(type);
    if (v >= 0 && v < static_cast<int>(kAdvertiserNames.size()))
        return std::string(kAdvertiserNames[v]);
    // A network beyond the enumeration goes by the name its description gives.
    if (const NetworkDescription* network = NetworkRegistry::Find(type)) return network->name;
    return NumberName(v);
}

// The same numbers index infoList in AdvertiserSettings::Data.
std::string InfoAdsTypeName(InfoAdsType type) {
    switch (static_cast<int>(type)) {
        case 0:
            return "BannerId";
        case 1:
            return "InterId";
        case 2:
            return "RewardId";
        case 3:
            return "AppId";
        default:
            return NumberName(static_cast<int>(type));
    }
}

std::string MediationModeName(MediationMode mode) {
    switch (mode) {
        case MediationMode::OrderMediation:
            return "OrderMediation";
        case MediationMode::PercentMediation:
            return "PercentMediation";
    }
    // Reached when the enum holds a number without an enumerator. The switch has no default, so
    // the compiler can report an enumerator that lacks a case.
    return NumberName(static_cast<int>(mode));
}

std::string SupportedAdTypesName(SupportedAdTypes type) {
    switch (type) {
        case SupportedAdTypes::None:
            return "None";
        case SupportedAdTypes::Banner:
            return "Banner";
        case SupportedAdTypes::Interstitial:
            return "Interstitial";
        case SupportedAdTypes::Rewarded:
            return "Rewarded";
    }
    return NumberName(static_cast<int>(type));
}

std::string BannerPositionName(BannerPosition position) {
    switch (position) {
        case BannerPosition::TOP:
            return "TOP";
        case BannerPosition::BOTTOM:
            return "BOTTOM";
    }
    // StorePref::BanerPosition returns the stored number unvalidated, so a configuration can lead
    // here.
    return NumberName(static_cast<int>(position));
}

std::optional<AdvertiserType> ParseAdvertiserType(std::string_view name) {
    for (std::size_t i = 0; i < kAdvertiserNames.size(); ++i) {
        // The match is exact: "admob" is not "Admob" and goes on to the registry.
        if (kAdvertiserNames[i] == name) return static_cast<AdvertiserType>(i);
    }
    if (const NetworkDescription* network = NetworkRegistry::Find(name)) return network->type;
    return std::nullopt;
}

std::optional<MediationMode> ParseMediationMode(std::string_view name) {
    if (name == "OrderMediation") return MediationMode::OrderMediation;
    if (name == "PercentMediation") return MediationMode::PercentMediation;
    return std::nullopt;
}

}  // namespace MobileAdsSDK
