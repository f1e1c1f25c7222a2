/*
 * Loads the shipped settings asset from the engine's resources and parses it. The result is null
 * when the file is missing, unreadable or broken; only the last two are logged, since an absent
 * asset is not treated as an error.
 */
#include "ads/core/AdSettingsAsset.h"

#include <string>

#include "engine/Log.h"
#include "engine/Resources.h"

namespace MobileAdsSDK {

std::shared_ptr<AdSettings> LoadAdSettingsAsset(engine::Resources& resources) {
    const std::string file = std::string(kAdSettingsAssetName) + ".json";
    if (!resources.Exists(file)) return nullptr;
    auto text = resources.ReadText(file);
    if (!text) {
        engine::Log::Error("cannot read the ad settings: " + text.error());
        return nullptr;
    }
    auto parsed = AdSettings::Parse(*text, file);
    if (!parsed) {
        engine::Log::Error("the ad settings are broken, so none are used: " + parsed.error());
        return nullptr;
    }
    return std::make_shared<AdSettings>(std::move(parsed).value());
}

}  // namespace MobileAdsSDK
