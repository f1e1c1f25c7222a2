// StorePref: the ad kit's preference keys and their accessors. The keys, their defaults and
// their meanings are the rows of PrefKeyTable.h; the accessors read the kit's preference store
// at each call, so a value written by the remote configuration takes effect at the next read.
// The kit's values are texts, trimmed and parsed at every read with the row's fallback; a few
// are integers. Per-network keys are PlatformName + "_" + network + "_" + suffix
// ("Android_Admob_BannerId").
//
// The store is the one given with `UseStore` (the manager gives the engine's when the kit
// starts); until one is given, the running engine's.
//
// `LoadAdsettings()` builds the effective settings: the shipped asset (AdSettingsAsset.h) with
// the stored values laid over it (in an editor, the asset as shipped). Which id slots a
// network reads and which entries a list lacking a network gets come from the networks'
// descriptions (NetworkRegistry).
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
#include "ads/core/PrefKeyTable.h"

namespace engine {
class PrefsStore;
}

namespace MobileAdsSDK {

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
    // Keys and key suffixes, one constant per row of PrefKeyTable.h.
#define PARKING_ADS_PREF_KEY_TEXT(id, text, ...) static inline const std::string id = text;
    PARKING_ADS_KIT_KEYS(PARKING_ADS_PREF_KEY_TEXT)
    PARKING_ADS_NETWORK_KEYS(PARKING_ADS_PREF_KEY_TEXT)
#undef PARKING_ADS_PREF_KEY_TEXT

    /// Base address of the update-check server (scheme and host, no trailing slash). The build
    /// sets it at start-up; nothing in the kit writes it.
    static inline std::string GD_SERVER;

    /// Makes the kit read and write `store`; null goes back to the running engine's store.
    /// The store must outlive its use or be replaced first.
    static void UseStore(engine::PrefsStore* store);
    /// The kit's preference store.
    [[nodiscard]] static engine::PrefsStore& Store();
    /// The stored text of `key`, or its row's default.
    [[nodiscard]] static std::string Text(PrefKey key);

    /// Every key of the kit, per-network keys aside, in a stable order.
    [[nodiscard]] static std::span<const PrefKeyInfo> Keys();
    /// The suffixes of the per-network keys PlatformName_network_suffix, in a stable order.
    [[nodiscard]] static std::span<const PrefKeyInfo> AdvertiserKeys();
    /// The suffixes `LoadAdsettings` reads for a network, in the order it reads them: "UseSDK"
    /// and "Weight", the id slots of its description (only once it is enabled), then
    /// "DirectedChild".
    [[nodiscard]] static std::vector<const std::string*> AdvertiserKeySuffixes(
        AdvertiserType advertiser);

    /// "AdsSettingsData": the name of the shipped settings asset.
    [[nodiscard]] static std::string AdsSettingDataFileName();

    /// The effective settings: the shipped asset with the stored values laid over it. Never
    /// null: without an asset it starts from empty settings.
    [[nodiscard]] static std::shared_ptr<AdSettings> LoadAdsettings();
    /// Appends the default entry (off, weight 0) of each registered network that has one and
    /// that the list lacks, in registration order.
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
