// AdSettings: the kit's settings as shipped with the game (the asset "AdsSettingsData", in the
// content folder as AdsSettingsData.json): the ad networks with their ids, weights and
// switches, the mediation mode and the test-ads switch. The preference store lays its values
// over these at start-up (StorePref::LoadAdsettings).
//
// The asset's JSON form:
//
//     {"mediationMode": "OrderMediation", "isTestAdsMode": true,
//      "advertiserSettings": [
//        {"advertiser": "Admob", "useSDK": true, "weight": 1, "directedForChildren": false,
//         "sdkLink": "https://...", "preprocessorDirective": "USE_ADMOB",
//         "infoList": [{"displayName": "Banner ID", "data": "ca-app-pub-..."}, ...]}]}
//
// Every field may be left out and then has its default; an id slot without "data" (or with
// null) is unset. `advertiser` and `mediationMode` are member names; `weight` is a whole
// number in 32-bit range.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdTypes.h"
#include "engine/Result.h"

namespace MobileAdsSDK {

/// One id slot of a network: an ad unit id, app key, app id, test device id...
struct AdvertiserId {
    AdvertiserId() = default;
    explicit AdvertiserId(std::string displayName) : displayName(std::move(displayName)) {}

    std::optional<std::string> data;
    /// The slot's label in the settings editor.
    std::string displayName;
};

/// One network's settings.
class AdvertiserSettings {
  public:
    AdvertiserSettings() = default;
    /// A network that is off, with weight 0.
    AdvertiserSettings(AdvertiserType advertiser, std::string sdkLink,
                       std::string preprocessorDirective,
                       std::optional<std::vector<AdvertiserId>> infoList);

    /// Stores `value` into slot `infoAdsType` when the slot exists; otherwise does nothing.
    void Data(InfoAdsType infoAdsType, std::optional<std::string> value);
    /// The slot's text without surrounding blanks; empty for a missing or unset slot.
    [[nodiscard]] std::string Data(InfoAdsType infoAdsType) const;

    AdvertiserType advertiser = AdvertiserType::Admob;
    bool useSDK = false;
    /// The network's build symbol ("USE_ADMOB"), for the settings editor.
    std::string preprocessorDirective;
    /// The network's SDK download page, for the settings editor.
    std::string sdkLink;
    /// Indexed by the InfoAdsType slot number; absent when the asset has none.
    std::optional<std::vector<AdvertiserId>> infoList;
    bool directedForChildren = false;
    /// Order (OrderMediation) or weight (PercentMediation) of the network.
    int weight = 0;
};

struct AdSettings {
    /// Absent when the asset has no list.
    std::optional<std::vector<AdvertiserSettings>> advertiserSettings =
        std::vector<AdvertiserSettings>{};
    MediationMode mediationMode = MediationMode::OrderMediation;
    bool isTestAdsMode = false;

    /// Parses the asset's JSON form; `source` names it in messages.
    static engine::Result<AdSettings> Parse(std::string_view json, const std::string& source);
};

}  // namespace MobileAdsSDK
