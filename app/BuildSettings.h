// BuildSettings: the addresses and ids the build gives the kits, from
// assets/build_settings.json, each overridable by an environment variable named PARKING_ and
// the setting's name in upper case (config_url -> PARKING_CONFIG_URL). The shipped values
// point at loopback, so an offline game starts at once from the settings asset and the stored
// values. The kits and the game are configured with what the settings make of them.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "ads/core/KitConfig.h"
#include "ads/testscene/AdsTest.h"
#include "analytics/AnalyticsConfig.h"
#include "game/GameAnalytics.h"
#include "game/GameConfig.h"
#include "shop/ShopConfig.h"

namespace parking {

struct BuildSettings {
    /// The remote configuration endpoint the garage starts the ad kit with.
    std::string configUrl;
    /// Base address of the update-check server (the ad kit's GD_SERVER).
    std::string updateServer;
    std::string metricaKey;
    std::string pushAppId;
    /// The configuration endpoint of the ads test scene.
    std::string testConfigUrl;
    std::string gaTrackingId;
    std::string gaCollectUrl;
    std::string graphUrl;
    /// Base64 of the store's public key, which checks the receipts of purchases.
    std::string storePublicKey;
    /// The GA4 sender of the game's analytics: a measurement id and an API secret choose it
    /// over v1; the collector's scheme and host; "true" posts to its validation endpoint.
    std::string ga4MeasurementId;
    std::string ga4ApiSecret;
    std::string ga4Url;
    std::string ga4Validate;

    /// Reads a variable of the environment; absent when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    /// The process's own environment.
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    /// The settings of `<assets>/build_settings.json` with the environment laid over them. A
    /// missing or broken file is logged and leaves its settings empty.
    static BuildSettings Load(const std::filesystem::path& assetsDir,
                              const Environment& environment = ProcessEnvironment);

    /// What the ad kit is configured with: the update-check server, and the house ads
    /// (`DefaultAds`) as the maker of its house-ads source, which the kit uses on Android, iOS,
    /// tvOS and the macOS player.
    [[nodiscard]] MobileAdsSDK::AdKitConfig AdKit() const;
    /// What the analytics kit is configured with: the collection endpoint and the social graph.
    [[nodiscard]] AnalyticsSDK::AnalyticsConfig Analytics() const;
    /// What the garage starts the outside services with: the configuration endpoint (none when
    /// the setting is empty), the app-metrics key and the push app id.
    [[nodiscard]] GameConfig Game() const;
    /// What the ads test screen is configured with: its configuration endpoint (none when the
    /// setting is empty), the analytics tracking id and the app-metrics key.
    [[nodiscard]] MobileAdsSDK::AdsTest::Settings AdsTestScreen() const;
    /// What the purchase flow is configured with: the store's public key.
    [[nodiscard]] shop::ShopConfig Shop() const;
    /// What the game's analytics are started with: the v1 collection endpoint and tracking id,
    /// or the GA4 sender's settings.
    [[nodiscard]] GameAnalyticsConfig GameAnalytics() const;
};

}  // namespace parking
