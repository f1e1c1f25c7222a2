// AdSettingsAsset: the settings as shipped with the game, the asset "AdsSettingsData" (the file
// AdsSettingsData.json among the engine's resources), read into AdSettings.
#pragma once

#include <memory>
#include <string_view>

#include "ads/core/AdSettings.h"

namespace engine {
class Resources;
}

namespace MobileAdsSDK {

/// The asset's name, without the file's ".json".
inline constexpr std::string_view kAdSettingsAssetName = "AdsSettingsData";

/// The shipped settings; null when `resources` has no asset, and null with an error line when
/// it cannot be read or parsed.
[[nodiscard]] std::shared_ptr<AdSettings> LoadAdSettingsAsset(engine::Resources& resources);

}  // namespace MobileAdsSDK
