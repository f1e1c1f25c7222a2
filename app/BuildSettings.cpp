/*
 * Gathers the build's settings in two layers and turns them into one configuration per kit. Load
 * fills the text fields from the JSON asset first and lets the environment overwrite them after,
 * so a variable wins over the file. A bad file or a value of the wrong type is logged and does not
 * stop the load. The converters that follow only read the loaded fields, so they can be called in
 * any order.
 */
#include "BuildSettings.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>
#include <vector>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/networks/DefaultAds.h"
#include "ads/testscene/AdsTest.h"
#include "engine/Log.h"
#include "engine/Text.h"

namespace parking {

std::optional<std::string> BuildSettings::ProcessEnvironment(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    // A variable that is set but empty still comes back as a text, so Load lets it blank the
    // file's value.
    if (!value) return std::nullopt;
    return std::string(value);
}

BuildSettings BuildSettings::Load(const std::filesystem::path& assetsDir,
                                  const Environment& environment) {
    BuildSettings settings;
    // Each pointer aims into the local `settings`, so this table must not outlive the function.
    // Both passes below walk it; a setting without a row here is never read.
    const std::vector<std::pair<const char*, std::string*>> fields = {
        {"config_url", &settings.configUrl},
        {"update_server", &settings.updateServer},
        {"metrica_key", &settings.metricaKey},
        {"push_app_id", &settings.pushAppId},
        {"test_config_url", &settings.testConfigUrl},
        {"ga_tracking_id", &settings.gaTrackingId},
        {"ga_collect_url", &settings.gaCollectUrl},
        {"graph_url", &settings.graphUrl},
        {"store_public_key", &settings.storePublicKey},
        {"ga4_measurement_id", &settings.ga4MeasurementId},
        {"ga4_api_secret", &settings.ga4ApiSecret},
        {"ga4_url", &settings.ga4Url},
        {"ga4_validate", &settings.ga4Validate},
    };

    const std::filesystem::path file = assetsDir / "build_settings.json";
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, a syntax error gives a discarded value instead of a throw. A
    // missing file leaves `in` failed, and the check below catches both.
    const nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (!in || doc.is_discarded() || !doc.is_object()) {
        engine::Log::Error("the build settings " + file.string() +
                           " are missing or not a JSON object; only the environment's are used");
    } else {
        for (const auto& [name, out] : fields) {
            const auto it = doc.find(name);
            if (it == doc.end()) continue;
            if (it->is_string()) {
                *out = it->get<std::string>();
            } else {
                engine::Log::Error("the build setting \"" + std::string(name) + "\" in " +
                                   file.string() + " is not a text; it is left empty");
            }
        }
    }
    // Runs even when the file was unusable. For example, ga4_url is looked up as PARKING_GA4_URL.
    for (const auto& [name, out] : fields) {
        if (auto value = environment("PARKING_" + engine::ToUpperAscii(name))) *out = *value;
    }
    return settings;
}

namespace {

std::optional<std::string> UnlessEmpty(const std::string& url) {
    return url.empty() ? std::nullopt : std::optional<std::string>(url);
}

}  // namespace

MobileAdsSDK::AdKitConfig BuildSettings::AdKit() const {
    // The maker captures nothing, so it does not depend on this settings object staying alive.
    return {.updateServer = updateServer,
            .defaultAds = [](MobileAdsSDK::BaseMobileAdsSDKManager& manager) {
                return std::make_shared<MobileAdsSDK::DefaultAds>(manager);
            }};
}

AnalyticsSDK::AnalyticsConfig BuildSettings::Analytics() const {
    return {.collectUrl = gaCollectUrl, .graphUrl = graphUrl};
}

shop::ShopConfig BuildSettings::Shop() const {
    return {.storePublicKey = storePublicKey};
}

GameConfig BuildSettings::Game() const {
    return {
        .configUrl = UnlessEmpty(configUrl), .metricaApiKey = metricaKey, .pushAppId = pushAppId};
}

MobileAdsSDK::AdsTest::Settings BuildSettings::AdsTestScreen() const {
    return {.testConfigUrl = UnlessEmpty(testConfigUrl),
            .trackingId = gaTrackingId,
            .metricaApiKey = metricaKey};
}

GameAnalyticsConfig BuildSettings::GameAnalytics() const {
    // Only the exact lower-case text "true", once trimmed, turns validation on; "TRUE", "1" and an
    // empty setting leave it off.
    return {.collectUrl = gaCollectUrl,
            .trackingId = gaTrackingId,
            .ga4MeasurementId = ga4MeasurementId,
            .ga4ApiSecret = ga4ApiSecret,
            .ga4Url = ga4Url,
            .ga4Validate = engine::Trim(ga4Validate) == "true"};
}

}  // namespace parking
