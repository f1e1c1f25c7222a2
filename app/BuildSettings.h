// BuildSettings: the addresses and ids the build gives the kits, from
// assets/build_settings.json, each overridable by an environment variable named PARKING_ and
// the setting's name in upper case (config_url -> PARKING_CONFIG_URL). The shipped values
// point at loopback, so an offline game starts at once from the settings asset and the stored
// values.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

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

    /// Reads a variable of the environment; absent when it is not set.
    using Environment = std::function<std::optional<std::string>(const std::string& name)>;
    /// The process's own environment.
    static std::optional<std::string> ProcessEnvironment(const std::string& name);

    /// The settings of `<assets>/build_settings.json` with the environment laid over them. A
    /// missing or broken file is logged and leaves its settings empty.
    static BuildSettings Load(const std::filesystem::path& assetsDir,
                              const Environment& environment = ProcessEnvironment);

    /// Gives the ad kit what the build decides, before it starts: the update-check server,
    /// and the house ads (`DefaultAds`) as the maker of its house-ads source, which the kit
    /// uses on Android, iOS, tvOS and the macOS player.
    void ApplyToAdKit() const;
    /// Gives the garage what it starts the outside services with: the configuration endpoint
    /// (none when the setting is empty), the app-metrics key and the push app id.
    void ApplyToGame() const;
    /// Gives the ads test screen its configuration endpoint (none when the setting is empty),
    /// the analytics tracking id and the app-metrics key.
    void ApplyToAdsTest() const;
};

}  // namespace parking
