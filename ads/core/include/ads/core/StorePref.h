// StorePref: the one place that knows the ad kit's preference keys. Every accessor reads the
// engine's preference store at each call, so a value written by the remote configuration takes
// effect at the next read. The kit's values are texts, trimmed and parsed at every read with a
// fixed fallback; a few are integers. Per-network keys are PlatformName + "_" + network +
// "_" + suffix ("Android_Admob_BannerId").
//
// `LoadAdsettings()` builds the effective settings: the shipped asset "AdsSettingsData" with
// the stored values laid over it (in an editor, the asset as shipped).
//
// `Keys()` and `AdvertiserKeys()` list every key the kit reads, with its default and how its
// value is read: the reference that the guides' key tables are printed from.
#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ads/core/AdSettings.h"
#include "ads/core/AdTypes.h"

namespace MobileAdsSDK {

/// How a key's value is kept in the preference store.
enum class PrefStorage { Text, Int };

/// One key the kit reads, as the remote configuration (which writes texts only) may set it.
struct PrefKeyInfo {
    /// One of StorePref's key constants (for a per-network key, its suffix).
    const std::string* key = nullptr;
    PrefStorage storage = PrefStorage::Text;
    /// What an absent key reads as: a value (empty: the empty text), or in words when it
    /// depends on something.
    std::string_view defaultValue;
    /// How the value is read and what it steers.
    std::string_view meaning;
};

class StorePref {
  public:
    // Keys and key suffixes.
    static inline const std::string CLEAR_CACHE = "CLEAR_CACHE";
    static inline const std::string REMOVE_ADS_KEY = "REMOVE_ADS_KEY";
    static inline const std::string ADS_PLUGIN_KEY = "ADS_PLUGIN_KEY";
    static inline const std::string USE_SDK = "UseSDK";
    static inline const std::string WEIGHT = "Weight";
    static inline const std::string DIRECTED_CHILD = "DirectedChild";
    static inline const std::string BANNER_ID = "BannerId";
    static inline const std::string INTER_ID = "InterId";
    static inline const std::string REWARD_ID = "RewardId";
    static inline const std::string SDK_DATA = "SdkData";
    static inline const std::string APP_SIGN = "AppSign";
    static inline const std::string APP_ID = "AppId";
    static inline const std::string TEST_DEVICE_ID = "TEST_DEVICE_ID";
    static inline const std::string MEDIATION_MODE = "MediationMode";
    static inline const std::string TEST_ADS = "TEST_ADS";
    static inline const std::string EVA_INTER = "EVA_INTER";
    static inline const std::string EVA_REWARD = "EVA_REWARD";
    static inline const std::string ANALYTICS_ADS = "ANALYTICS_ADS";
    static inline const std::string TIME_ADS = "TIME_ADS";
    static inline const std::string PLAYED = "PLAYED";
    static inline const std::string DISABLE_BANNER_ADS = "DISABLE_BANNER_ADS";
    static inline const std::string LEVEL_ADS = "LEVEL_ADS";
    static inline const std::string UNLOCK_ALL = "UNLOCK_ALL";
    static inline const std::string CURRENT_LEVEL = "CURRENT_LEVEL";
    static inline const std::string DFT_ADS_CFG = "DFT_ADS_CFG";
    static inline const std::string DFT_ADS_HIGHLV_CFG = "DFT_ADS_HIGHLV_CFG";
    static inline const std::string INTER_LOC_FIRST = "INTER_LOC_FIRST";
    static inline const std::string REWARD_LOC_FIRST = "REWARD_LOC_FIRST";
    static inline const std::string MAX_RETRY_ADS = "MAX_RETRY_ADS";
    static inline const std::string BANNER_POSITION = "BANNER_POSITION";
    static inline const std::string IS_SMART_BANNER = "IS_SMART_BANNER";
    static inline const std::string PACKAGE_UPDATE = "PACKAGE_UPDATE";
    static inline const std::string DEBUG = "DEBUG";
    static inline const std::string ADS_LIST = "ADS_LIST";

    /// Base address of the update-check server (scheme and host, no trailing slash). The build
    /// sets it at start-up; nothing in the kit writes it.
    static inline std::string GD_SERVER;

    /// Every key of the kit, per-network keys aside, in a stable order.
    [[nodiscard]] static std::span<const PrefKeyInfo> Keys();
    /// The suffixes of the per-network keys PlatformName_network_suffix, in a stable order.
    [[nodiscard]] static std::span<const PrefKeyInfo> AdvertiserKeys();
    /// The suffixes `LoadAdsettings` reads for a network, in the order it reads them: "UseSDK"
    /// and "Weight", the network's id slots (only once it is enabled), then "DirectedChild".
    [[nodiscard]] static std::vector<const std::string*> AdvertiserKeySuffixes(
        AdvertiserType advertiser);

    /// "AdsSettingsData": the name of the shipped settings asset.
    [[nodiscard]] static std::string AdsSettingDataFileName();

    /// The effective settings: the shipped asset with the stored values laid over it. Never
    /// null: without an asset it starts from empty settings.
    [[nodiscard]] static std::shared_ptr<AdSettings> LoadAdsettings();
    /// Appends an entry (off, weight 0) for each of Admob, Facebook, Nimbus, Ironsource,
    /// AdColony and Vungle that the list lacks, in that order.
    static void UpdateAdvertiserSettings(std::vector<AdvertiserSettings>& advertiserSettings);

    /// The per-network key PlatformName_network_key.
    [[nodiscard]] static std::string AdvertiserKey(AdvertiserType advertiser, std::string_view key);
    /// The stored text, or `def`.
    [[nodiscard]] static std::string GetAdvertiserPref(AdvertiserType advertiser,
                                                       std::string_view key,
                                                       const std::string& def);
    [[nodiscard]] static std::string GetAdvertiserPref(AdvertiserType advertiser,
                                                       std::string_view key, const char* def) {
        return GetAdvertiserPref(advertiser, key, std::string(def));
    }
    /// The stored text as a boolean ("true"/"false" in any letter case), or `def`.
    [[nodiscard]] static bool GetAdvertiserPref(AdvertiserType advertiser, std::string_view key,
                                                bool def);
    /// The stored text as a decimal integer, or `def`.
    [[nodiscard]] static int GetAdvertiserPref(AdvertiserType advertiser, std::string_view key,
                                               int def);

    // Event allow lists: a list that is empty or exactly "all" takes every event; otherwise an
    // event passes when the list contains its name, letter case aside.
    [[nodiscard]] static bool EventInterAccepts(const std::optional<std::string>& eventName);
    [[nodiscard]] static bool EventRewardAccepts(const std::optional<std::string>& eventName);
    /// Stores the list once per install; later calls change nothing.
    static void SetEventInterAccepts(const std::string& eventAccepts);
    static void SetEventRewardAccepts(const std::string& eventAccepts);

    [[nodiscard]] static bool EnableAnalytics();
    /// Logs the warning "Unlock all level" when on.
    [[nodiscard]] static bool UnklockAll();
    [[nodiscard]] static bool IsDefaultSettingLoaded();
    static void SetDefaultSettingLoaded();

    /// Seconds between network interstitials ("TIME_ADS", 15).
    [[nodiscard]] static int TimeShowAds();
    static void SetTimeShowAds(int value);
    /// Starts of the kit ("PLAYED", 0).
    [[nodiscard]] static int Played();
    static void SetPlayed(int value);
    /// Banners are off: when ads are removed, or "DISABLE_BANNER_ADS" is exactly "true".
    [[nodiscard]] static bool DisableBannerAds();
    static void SetDisableBannerAds(bool value);
    /// The level from which ads are shown ("LEVEL_ADS", 0).
    [[nodiscard]] static int LevelShowAds();
    static void SetLevelShowAds(int value);
    [[nodiscard]] static int CurrentLevel();
    static void SetCurrentLevel(int value);
    /// Network interstitials between two house ads ("DFT_ADS_CFG", 10; below 2 gives 1).
    [[nodiscard]] static int DftAdsCount();
    [[nodiscard]] static bool DftAdsISHighLevel();
    /// "REMOVE_ADS_KEY" is 1.
    [[nodiscard]] static bool IsRemovedAds();
    [[nodiscard]] static int MaxRetryAds();
    /// A BannerPosition value, not validated ("BANNER_POSITION", 1).
    [[nodiscard]] static BannerPosition BanerPosition();
};

// The parse rules of the stored texts.
/// A trimmed decimal integer with an optional sign, or nothing.
[[nodiscard]] std::optional<int> ParsePrefInt(std::string_view text);
/// "true" or "false" in any letter case with blanks around, or nothing.
[[nodiscard]] std::optional<bool> ParsePrefBool(std::string_view text);

}  // namespace MobileAdsSDK
