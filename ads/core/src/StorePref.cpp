/*
 * Gives typed access to the kit's stored preferences and builds the ad settings from them. Reads
 * go to the engine's store, or to one given through UseStore, and nothing is cached here, so a
 * changed value counts at the next read. Many numbers and switches are kept as text and parsed
 * with a fallback, while a few flags are stored as integers. LoadAdsettings starts from the
 * bundled asset and lays stored per-network values over it. NetworkRegistry supplies the missing
 * entries and the id slots, so networks have to be registered before the settings are loaded.
 */
#include "ads/core/StorePref.h"

#include <algorithm>

#include "ads/core/AdSettingsAsset.h"
#include "ads/core/LogUtils.h"
#include "ads/core/MobileAdsConst.h"
#include "ads/core/NetworkRegistry.h"
#include "ads/core/NumberRange.h"
#include "engine/Engine.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/Text.h"

namespace MobileAdsSDK {

std::optional<int> ParsePrefInt(std::string_view text) {
    return engine::ParseInt(engine::Trim(text));
}

// Takes true or false in any ASCII case, with blanks around it. Anything else, "1" included, gives
// nullopt, which leaves the fallback to the caller.
std::optional<bool> ParsePrefBool(std::string_view text) {
    const std::string lower = engine::ToLowerAscii(engine::Trim(text));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

namespace {

// Borrowed, not owned: a given store must stay alive while it is set here. Null selects the
// engine's own store.
engine::PrefsStore* givenStore = nullptr;

std::string_view Default(PrefKey key) {
    return Row(key).defaultValue;
}

std::string Stored(const std::string& key, std::string_view def) {
    return StorePref::Store().GetString(key, def);
}

// For flags stored as integers; numbers stored as decimal text go through ReadInt instead.
int StoredInt(const std::string& key, int def) {
    return StorePref::Store().GetInt(key, def);
}

void StoreText(const std::string& key, std::string_view value) {
    (void)StorePref::Store().SetString(key, value);  // failures are logged by the store
}

void StoreInt(const std::string& key, int value) {
    (void)StorePref::Store().SetInt(key, value);
}

// The stored text as a decimal integer; the default's own number when it does not parse.
int ReadInt(const std::string& key, PrefKey row) {
    const std::string_view def = Default(row);
    // If the row's default were "30", a stored "abc" would give 30. Zero is left for a default
    // that is not a number itself.
    return ParsePrefInt(Stored(key, def)).value_or(ParsePrefInt(def).value_or(0));
}

std::string TrimmedText(const std::string& key, std::string_view def) {
    return std::string(engine::Trim(Stored(key, def)));
}

bool EventAccepts(const std::string& key, PrefKey row, const std::optional<std::string>& eventName,
                  const char* warning) {
    const std::string list = TrimmedText(key, Default(row));
    // An empty list, a missing or empty event name, and the exact lower-case word all let the show
    // through.
    if (list.empty() || !eventName || eventName->empty() || list == "all") return true;
    // This is a substring test on the whole list, not a comparison of separate names: with the
    // list "level_end", the events "level" and "END" both pass.
    if (engine::Contains(engine::ToLowerAscii(list), engine::ToLowerAscii(*eventName))) return true;
    LogUtils::LogWarning(std::string(warning) + *eventName + " - loc: " + list);
    return false;
}

void SetEventAccepts(const std::string& key, const std::string& flag,
                     const std::string& eventAccepts) {
    // Just the first non-empty list is stored; once the flag is 1, later calls change nothing,
    // even with another list.
    if (eventAccepts.empty() || StoredInt(flag, 0) == 1) return;
    // The list goes in before the flag, so a stop between the two writes leaves the next call free
    // to try again.
    StoreText(key, eventAccepts);
    StoreInt(flag, 1);
}

// The id slots read from the store for an enabled network, as its description gives them.
std::span<const SlotKey> SlotKeys(AdvertiserType type) {
    const NetworkDescription* network = NetworkRegistry::Find(type);
    // An unregistered network has no slots, so its stored ids are not read and its entry keeps the
    // ones it has.
    if (!network) return {};
    return network->slotKeys;
}

}  // namespace

void StorePref::UseStore(engine::PrefsStore* store) {
    givenStore = store;
}

engine::PrefsStore& StorePref::Store() {
    return givenStore ? *givenStore : engine::Engine::Current().prefs();
}

std::string StorePref::Text(PrefKey key) {
    return Stored(std::string(Row(key).text), Row(key).defaultValue);
}

std::string StorePref::AdsSettingDataFileName() {
    return std::string(kAdSettingsAssetName);
}

std::shared_ptr<AdSettings> StorePref::LoadAdsettings() {
    std::shared_ptr<AdSettings> settings =
        LoadAdSettingsAsset(engine::Engine::Current().resources());
    if (!settings) {
        LogUtils::Log("AdSettings LoadAdsettings null -> create new instance.");
        settings = std::make_shared<AdSettings>();
    }
    // In the editor the asset's values stand as they are: stored overrides and default entries of
    // registered networks are not applied.
    if (engine::Engine::Current().application().isEditor()) {
        LogUtils::Log("AdSettings For NIMBUS_EDITOR - Load from resource file.");
        return settings;
    }
    // The asset's own flag serves as the default. A stored value turns test mode on only if it is
    // exactly lower-case true after trimming.
    settings->isTestAdsMode =
        TrimmedText(TEST_ADS, settings->isTestAdsMode ? "true" : "false") == "true";
    // Case does not matter here, but the text is not trimmed, so the word with a blank beside it
    // also ends as percent mediation.
    settings->mediationMode =
        engine::ToUpperAscii(Stored(MEDIATION_MODE, Default(PrefKey::MEDIATION_MODE))) ==
                "ORDERMEDIATION"
            ? MediationMode::OrderMediation
            : MediationMode::PercentMediation;
    if (!settings->advertiserSettings) {
        settings->advertiserSettings.emplace();
        LogUtils::Log("AdSettings advertiser list empty.");
    } else {
        LogUtils::Log("AdSettings advertiser list count: " +
                      std::to_string(settings->advertiserSettings->size()));
    }
    std::vector<AdvertiserSettings>& list = *settings->advertiserSettings;
    // Done before the loop below so that entries added here receive their stored overrides too.
    UpdateAdvertiserSettings(list);
    int enabled = 0;
    for (AdvertiserSettings& entry : list) {
        entry.useSDK = GetAdvertiserPref(entry.advertiser, USE_SDK, entry.useSDK);
        // The entry's own weight is used both when nothing usable is stored and when the stored
        // number lies outside the range; the second case is logged.
        entry.weight = InRangeOr(AdvertiserKey(entry.advertiser, WEIGHT),
                                 GetAdvertiserPref(entry.advertiser, WEIGHT, entry.weight),
                                 kNetworkWeight, entry.weight);
        // Ids are looked up just for networks in use, after the stored switch has been applied; a
        // disabled network keeps the ids of its entry.
        if (entry.useSDK) {
            ++enabled;
            for (const SlotKey& k : SlotKeys(entry.advertiser)) {
                entry.Data(k.slot,
                           GetAdvertiserPref(entry.advertiser, *k.suffix, entry.Data(k.slot)));
            }
        }
        entry.directedForChildren =
            GetAdvertiserPref(entry.advertiser, DIRECTED_CHILD, entry.directedForChildren);
    }
    LogUtils::Log("AdSettings LoadAdsettings SDK USE: " + std::to_string(enabled));
    return settings;
}

void StorePref::UpdateAdvertiserSettings(std::vector<AdvertiserSettings>& advertiserSettings) {
    // Entries already in the list stay untouched and in place; missing networks are appended in
    // order of registration, and one without a default entry is skipped.
    for (const NetworkDescription& network : NetworkRegistry::All()) {
        if (!network.defaultEntry) continue;
        const AdvertiserType type = network.type;
        const bool present =
            std::any_of(advertiserSettings.begin(), advertiserSettings.end(),
                        [type](const AdvertiserSettings& s) { return s.advertiser == type; });
        if (!present) advertiserSettings.push_back(*network.defaultEntry);
    }
}

std::string StorePref::AdvertiserKey(AdvertiserType advertiser, std::string_view key) {
    // Platform, network and suffix are joined by underscores, so the same setting is stored
    // separately for each platform name and network.
    return MobileAdsConst::PlatformName() + "_" + AdvertiserTypeName(advertiser) + "_" +
           std::string(key);
}

std::string StorePref::GetAdvertiserPref(AdvertiserType advertiser, std::string_view key,
                                         const std::string& def) {
    return Stored(AdvertiserKey(advertiser, key), def);
}

bool StorePref::GetAdvertiserPref(AdvertiserType advertiser, std::string_view key, bool def) {
    // The default is used twice: as text when the key is absent, and as the value when the stored
    // text is neither true nor false.
    const std::string text = Stored(AdvertiserKey(advertiser, key), engine::BoolText(def));
    return ParsePrefBool(text).value_or(def);
}

int StorePref::GetAdvertiserPref(AdvertiserType advertiser, std::string_view key, int def) {
    const std::string text = Stored(AdvertiserKey(advertiser, key), std::to_string(def));
    return ParsePrefInt(text).value_or(def);
}

bool StorePref::EventInterAccepts(const std::optional<std::string>& eventName) {
    return EventAccepts(EVA_INTER, PrefKey::EVA_INTER, eventName,
                        "AdsManager disable show Inter ads - eventName: ");
}

bool StorePref::EventRewardAccepts(const std::optional<std::string>& eventName) {
    return EventAccepts(EVA_REWARD, PrefKey::EVA_REWARD, eventName,
                        "AdsManager disable show rewardvideo ads - eventName: ");
}

void StorePref::SetEventInterAccepts(const std::string& eventAccepts) {
    SetEventAccepts(EVA_INTER, INTER_LOC_FIRST, eventAccepts);
}

void StorePref::SetEventRewardAccepts(const std::string& eventAccepts) {
    SetEventAccepts(EVA_REWARD, REWARD_LOC_FIRST, eventAccepts);
}

bool StorePref::EnableAnalytics() {
    const std::string text = TrimmedText(ANALYTICS_ADS, Default(PrefKey::ANALYTICS_ADS));
    if (text.empty() || engine::ToLowerAscii(text) == "true") {
        LogUtils::LogWarning("AdsManager disable analytic");
        return false;
    }
    LogUtils::LogWarning("AdsManager enable analytic");
    return true;
}

bool StorePref::UnklockAll() {
    if (engine::ToLowerAscii(TrimmedText(UNLOCK_ALL, Default(PrefKey::UNLOCK_ALL))) != "true")
        return false;
    LogUtils::LogWarning("Unlock all level");
    return true;
}

bool StorePref::IsDefaultSettingLoaded() {
    return StoredInt(ADS_PLUGIN_KEY, 0) == 1;
}
void StorePref::SetDefaultSettingLoaded() {
    StoreInt(ADS_PLUGIN_KEY, 1);
}

int StorePref::TimeShowAds() {
    // ReadInt deals with text that is no number, InRangeOr with numbers outside the range. The
    // row's default must parse as an integer, because the optional is dereferenced directly.
    return InRangeOr(TIME_ADS, ReadInt(TIME_ADS, PrefKey::TIME_ADS), kGapSeconds,
                     *ParsePrefInt(Default(PrefKey::TIME_ADS)));
}
void StorePref::SetTimeShowAds(int value) {
    // Written without a range check; the limits are applied when the value is read back.
    StoreText(TIME_ADS, std::to_string(value));
}

int StorePref::Played() {
    return ReadInt(PLAYED, PrefKey::PLAYED);
}
void StorePref::SetPlayed(int value) {
    StoreText(PLAYED, std::to_string(value));
}

bool StorePref::DisableBannerAds() {
    // Removed ads take precedence over the banner setting, so SetDisableBannerAds(false) does not
    // bring banners back after that.
    return IsRemovedAds() ||
           TrimmedText(DISABLE_BANNER_ADS, Default(PrefKey::DISABLE_BANNER_ADS)) == "true";
}
void StorePref::SetDisableBannerAds(bool value) {
    StoreText(DISABLE_BANNER_ADS, value ? "true" : "false");
}

int StorePref::LevelShowAds() {
    // Works as TimeShowAds does, with its own range, and needs a numeric default in the same way.
    return InRangeOr(LEVEL_ADS, ReadInt(LEVEL_ADS, PrefKey::LEVEL_ADS), kLevelNumber,
                     *ParsePrefInt(Default(PrefKey::LEVEL_ADS)));
}
void StorePref::SetLevelShowAds(int value) {
    StoreText(LEVEL_ADS, std::to_string(value));
}

int StorePref::CurrentLevel() {
    return ReadInt(CURRENT_LEVEL, PrefKey::CURRENT_LEVEL);
}
void StorePref::SetCurrentLevel(int value) {
    StoreText(CURRENT_LEVEL, std::to_string(value));
}

int StorePref::DftAdsCount() {
    const int count = ReadInt(DFT_ADS_CFG, PrefKey::DFT_ADS_CFG);
    // Zero and negative numbers count as 1; there is no upper limit.
    return count < 2 ? 1 : count;
}

bool StorePref::DftAdsISHighLevel() {
    // Text that does not parse gives false, whatever the row's default says; the default applies
    // only to an absent key.
    return ParsePrefBool(Stored(DFT_ADS_HIGHLV_CFG, Default(PrefKey::DFT_ADS_HIGHLV_CFG)))
        .value_or(false);
}

bool StorePref::IsRemovedAds() {
    return StoredInt(REMOVE_ADS_KEY, 0) == 1;
}

int StorePref::MaxRetryAds() {
    return ReadInt(MAX_RETRY_ADS, PrefKey::MAX_RETRY_ADS);
}

BannerPosition StorePref::BanerPosition() {
    return static_cast<BannerPosition>(ReadInt(BANNER_POSITION, PrefKey::BANNER_POSITION));
}

// Turns one row of a key table into an array element. It stores the address of the StorePref
// member, so the key's text is not repeated, and its trailing comma lets the rows follow one
// another in the braces.
#define PARKING_ADS_PREF_KEY_INFO(id, text, storage, def, meaning) \
    PrefKeyInfo{&StorePref::id, PrefStorage::storage, def, meaning},

std::span<const PrefKeyInfo> StorePref::Keys() {
    // Built once from the table macro, so a row added there shows up here without another edit.
    static const PrefKeyInfo keys[] = {PARKING_ADS_KIT_KEYS(PARKING_ADS_PREF_KEY_INFO)};
    return keys;
}

std::span<const PrefKeyInfo> StorePref::AdvertiserKeys() {
    static const PrefKeyInfo keys[] = {PARKING_ADS_NETWORK_KEYS(PARKING_ADS_PREF_KEY_INFO)};
    return keys;
}

#undef PARKING_ADS_PREF_KEY_INFO

std::vector<const std::string*> StorePref::AdvertiserKeySuffixes(AdvertiserType advertiser) {
    // The order follows LoadAdsettings: switch, weight, the network's slots, then the child flag.
    // An unregistered network still gets the three common suffixes.
    std::vector<const std::string*> suffixes{&USE_SDK, &WEIGHT};
    for (const SlotKey& k : SlotKeys(advertiser))
        suffixes.push_back(k.suffix);
    suffixes.push_back(&DIRECTED_CHILD);
    return suffixes;
}

}  // namespace MobileAdsSDK
