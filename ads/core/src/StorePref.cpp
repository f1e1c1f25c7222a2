#include "ads/core/StorePref.h"

#include <algorithm>

#include "ads/core/LogUtils.h"
#include "ads/core/MobileAdsConst.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"

namespace MobileAdsSDK {

using engine::PlayerPrefs;

std::optional<int> ParsePrefInt(std::string_view text) {
    return engine::ParseInt(engine::Trim(text));
}

std::optional<bool> ParsePrefBool(std::string_view text) {
    const std::string lower = engine::ToLowerAscii(engine::Trim(text));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

namespace {

// The defaults of the keys this class reads, shared by its accessors and by the key list that
// the guides print, so the two cannot tell different stories.
constexpr std::string_view kEventsDefault = "all";
constexpr std::string_view kAnalyticsDefault = "false";
constexpr std::string_view kTimeAdsDefault = "15";
constexpr std::string_view kPlayedDefault = "0";
constexpr std::string_view kDisableBannerDefault = "true";
constexpr std::string_view kLevelAdsDefault = "0";
constexpr std::string_view kUnlockAllDefault = "false";
constexpr std::string_view kCurrentLevelDefault = "0";
constexpr std::string_view kDftAdsDefault = "10";
constexpr std::string_view kDftAdsHighLevelDefault = "false";
constexpr std::string_view kMaxRetryDefault = "0";
constexpr std::string_view kBannerPositionDefault = "1";
constexpr std::string_view kMediationModeDefault = "OrderMediation";

// The stored text as a decimal integer; the default's own number when it does not parse.
int ReadInt(const std::string& key, std::string_view def) {
    return ParsePrefInt(PlayerPrefs::GetString(key, def)).value_or(ParsePrefInt(def).value_or(0));
}

std::string TrimmedText(const std::string& key, std::string_view def) {
    return std::string(engine::Trim(PlayerPrefs::GetString(key, def)));
}

bool EventAccepts(const std::string& key, const std::optional<std::string>& eventName,
                  const char* warning) {
    const std::string list = TrimmedText(key, kEventsDefault);
    if (list.empty() || !eventName || eventName->empty() || list == "all") return true;
    if (engine::Contains(engine::ToLowerAscii(list), engine::ToLowerAscii(*eventName))) return true;
    LogUtils::LogWarning(std::string(warning) + *eventName + " - loc: " + list);
    return false;
}

void SetEventAccepts(const std::string& key, const std::string& flag,
                     const std::string& eventAccepts) {
    if (eventAccepts.empty() || PlayerPrefs::GetInt(flag, 0) == 1) return;
    PlayerPrefs::SetString(key, eventAccepts);
    PlayerPrefs::SetInt(flag, 1);
}

// The defaults that UpdateAdvertiserSettings adds for a missing network.
AdvertiserSettings DefaultEntry(AdvertiserType type) {
    auto slots = [](std::initializer_list<const char*> names) {
        std::vector<AdvertiserId> ids;
        for (const char* n : names)
            ids.emplace_back(n);
        return ids;
    };
    switch (type) {
        case AdvertiserType::Admob:
            return {type, "https://developers.google.com/admob", "USE_ADMOB",
                    slots({"Banner ID", "Interstitial ID", "Rewarded Video ID"})};
        case AdvertiserType::Facebook:
            return {type, "https://developers.facebook.com/docs/audience-network", "USE_FACEBOOK",
                    slots({"Baner ID", "Interstitial ID", "Rewarded Video ID", "Test DeVice ID"})};
        case AdvertiserType::Nimbus:
            return {type, "https://docs.adsbynimbus.com", "USE_NIMBUSADS",
                    slots({"Baner ID", "Interstitial ID", "Rewarded Video ID", "Game ID"})};
        case AdvertiserType::Ironsource:
            return {type, "https://developers.is.com", "USE_IRONSOURCE", slots({"App Key"})};
        case AdvertiserType::AdColony:
            return {type, "https://github.com/AdColony", "USE_ADCOLONY",
                    slots({"Baner ID", "Interstitial ID", "Rewarded Video ID", "Game ID"})};
        case AdvertiserType::Vungle:
            return {type, "https://support.vungle.com", "USE_VUNGLE",
                    slots({"Baner ID", "Interstitial ID", "Rewarded Video ID", "Game ID"})};
        default:
            return {type, "", "", std::vector<AdvertiserId>{}};
    }
}

struct SlotKey {
    InfoAdsType slot;
    const std::string* suffix;
};

// The id slots read from the store for an enabled network, in slot order.
std::vector<SlotKey> SlotKeys(AdvertiserType type) {
    using T = AdvertiserType;
    std::vector<SlotKey> keys;
    switch (type) {
        case T::Admob:
        case T::Vungle:
        case T::AdColony:
        case T::Nimbus:
        case T::Facebook:
            keys = {{InfoAdsType::BannerId, &StorePref::BANNER_ID},
                    {InfoAdsType::InterId, &StorePref::INTER_ID},
                    {InfoAdsType::RewardId, &StorePref::REWARD_ID}};
            break;
        case T::Ironsource:
        case T::Heyzap:
        case T::AppLovin:
            keys = {{InfoAdsType::SDKKey, &StorePref::SDK_DATA}};
            break;
        case T::Chartboost:
            keys = {{InfoAdsType::SDKKey, &StorePref::SDK_DATA},
                    {InfoAdsType::AppSignature, &StorePref::APP_SIGN}};
            break;
        default:
            break;
    }
    if (type == T::Vungle || type == T::AdColony || type == T::Nimbus)
        keys.push_back({InfoAdsType::AppId, &StorePref::APP_ID});
    if (type == T::Facebook)
        keys.push_back({InfoAdsType::TestDeviceId, &StorePref::TEST_DEVICE_ID});
    return keys;
}

// The shipped asset, or null (logged) when it is missing or unreadable.
std::shared_ptr<AdSettings> LoadAsset() {
    const std::string file = StorePref::AdsSettingDataFileName() + ".json";
    engine::Resources& resources = engine::Engine::Current().resources();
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

}  // namespace

std::string StorePref::AdsSettingDataFileName() {
    return "AdsSettingsData";
}

std::shared_ptr<AdSettings> StorePref::LoadAdsettings() {
    std::shared_ptr<AdSettings> settings = LoadAsset();
    if (!settings) {
        LogUtils::Log("AdSettings LoadAdsettings null -> create new instance.");
        settings = std::make_shared<AdSettings>();
    }
    if (engine::Engine::Current().application().isEditor()) {
        LogUtils::Log("AdSettings For NIMBUS_EDITOR - Load from resource file.");
        return settings;
    }
    settings->isTestAdsMode =
        TrimmedText(TEST_ADS, settings->isTestAdsMode ? "true" : "false") == "true";
    settings->mediationMode = engine::ToUpperAscii(PlayerPrefs::GetString(
                                  MEDIATION_MODE, kMediationModeDefault)) == "ORDERMEDIATION"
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
    UpdateAdvertiserSettings(list);
    int enabled = 0;
    for (AdvertiserSettings& entry : list) {
        entry.useSDK = GetAdvertiserPref(entry.advertiser, USE_SDK, entry.useSDK);
        entry.weight = GetAdvertiserPref(entry.advertiser, WEIGHT, entry.weight);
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
    using T = AdvertiserType;
    for (T type : {T::Admob, T::Facebook, T::Nimbus, T::Ironsource, T::AdColony, T::Vungle}) {
        const bool present =
            std::any_of(advertiserSettings.begin(), advertiserSettings.end(),
                        [type](const AdvertiserSettings& s) { return s.advertiser == type; });
        if (!present) advertiserSettings.push_back(DefaultEntry(type));
    }
}

std::string StorePref::AdvertiserKey(AdvertiserType advertiser, std::string_view key) {
    return MobileAdsConst::PlatformName() + "_" + AdvertiserTypeName(advertiser) + "_" +
           std::string(key);
}

std::string StorePref::GetAdvertiserPref(AdvertiserType advertiser, std::string_view key,
                                         const std::string& def) {
    return PlayerPrefs::GetString(AdvertiserKey(advertiser, key), def);
}

bool StorePref::GetAdvertiserPref(AdvertiserType advertiser, std::string_view key, bool def) {
    const std::string text =
        PlayerPrefs::GetString(AdvertiserKey(advertiser, key), engine::BoolText(def));
    return ParsePrefBool(text).value_or(def);
}

int StorePref::GetAdvertiserPref(AdvertiserType advertiser, std::string_view key, int def) {
    const std::string text =
        PlayerPrefs::GetString(AdvertiserKey(advertiser, key), std::to_string(def));
    return ParsePrefInt(text).value_or(def);
}

bool StorePref::EventInterAccepts(const std::optional<std::string>& eventName) {
    return EventAccepts(EVA_INTER, eventName, "AdsManager disable show Inter ads - eventName: ");
}

bool StorePref::EventRewardAccepts(const std::optional<std::string>& eventName) {
    return EventAccepts(EVA_REWARD, eventName,
                        "AdsManager disable show rewardvideo ads - eventName: ");
}

void StorePref::SetEventInterAccepts(const std::string& eventAccepts) {
    SetEventAccepts(EVA_INTER, INTER_LOC_FIRST, eventAccepts);
}

void StorePref::SetEventRewardAccepts(const std::string& eventAccepts) {
    SetEventAccepts(EVA_REWARD, REWARD_LOC_FIRST, eventAccepts);
}

bool StorePref::EnableAnalytics() {
    const std::string text = TrimmedText(ANALYTICS_ADS, kAnalyticsDefault);
    if (text.empty() || engine::ToLowerAscii(text) == "true") {
        LogUtils::LogWarning("AdsManager disable analytic");
        return false;
    }
    LogUtils::LogWarning("AdsManager enable analytic");
    return true;
}

bool StorePref::UnklockAll() {
    if (engine::ToLowerAscii(TrimmedText(UNLOCK_ALL, kUnlockAllDefault)) != "true") return false;
    LogUtils::LogWarning("Unlock all level");
    return true;
}

bool StorePref::IsDefaultSettingLoaded() {
    return PlayerPrefs::GetInt(ADS_PLUGIN_KEY, 0) == 1;
}
void StorePref::SetDefaultSettingLoaded() {
    PlayerPrefs::SetInt(ADS_PLUGIN_KEY, 1);
}

int StorePref::TimeShowAds() {
    return ReadInt(TIME_ADS, kTimeAdsDefault);
}
void StorePref::SetTimeShowAds(int value) {
    PlayerPrefs::SetString(TIME_ADS, std::to_string(value));
}

int StorePref::Played() {
    return ReadInt(PLAYED, kPlayedDefault);
}
void StorePref::SetPlayed(int value) {
    PlayerPrefs::SetString(PLAYED, std::to_string(value));
}

bool StorePref::DisableBannerAds() {
    return IsRemovedAds() || TrimmedText(DISABLE_BANNER_ADS, kDisableBannerDefault) == "true";
}
void StorePref::SetDisableBannerAds(bool value) {
    PlayerPrefs::SetString(DISABLE_BANNER_ADS, value ? "true" : "false");
}

int StorePref::LevelShowAds() {
    return ReadInt(LEVEL_ADS, kLevelAdsDefault);
}
void StorePref::SetLevelShowAds(int value) {
    PlayerPrefs::SetString(LEVEL_ADS, std::to_string(value));
}

int StorePref::CurrentLevel() {
    return ReadInt(CURRENT_LEVEL, kCurrentLevelDefault);
}
void StorePref::SetCurrentLevel(int value) {
    PlayerPrefs::SetString(CURRENT_LEVEL, std::to_string(value));
}

int StorePref::DftAdsCount() {
    const int count = ReadInt(DFT_ADS_CFG, kDftAdsDefault);
    return count < 2 ? 1 : count;
}

bool StorePref::DftAdsISHighLevel() {
    return ParsePrefBool(PlayerPrefs::GetString(DFT_ADS_HIGHLV_CFG, kDftAdsHighLevelDefault))
        .value_or(false);
}

bool StorePref::IsRemovedAds() {
    return PlayerPrefs::GetInt(REMOVE_ADS_KEY, 0) == 1;
}

int StorePref::MaxRetryAds() {
    return ReadInt(MAX_RETRY_ADS, kMaxRetryDefault);
}

BannerPosition StorePref::BanerPosition() {
    return static_cast<BannerPosition>(ReadInt(BANNER_POSITION, kBannerPositionDefault));
}

std::span<const PrefKeyInfo> StorePref::Keys() {
    using S = PrefStorage;
    static const PrefKeyInfo keys[] = {
        {&TEST_ADS, S::Text, "the settings asset's `isTestAdsMode`",
         "The networks run in test mode when the trimmed text is exactly \"true\" (letter case "
         "counts)."},
        {&MEDIATION_MODE, S::Text, kMediationModeDefault,
         "\"OrderMediation\" in any letter case, without blanks around it, takes the first "
         "loaded network in weight order; any other text draws one by the networks' weights. "
         "The asset's own mode is not the default."},
        {&EVA_INTER, S::Text, kEventsDefault,
         "The events that may show an interstitial: empty or exactly \"all\" lets every event "
         "through; otherwise an event passes when its name is part of the text, letter case "
         "aside (\"winner\" lets \"win\" through)."},
        {&EVA_REWARD, S::Text, kEventsDefault, "The same for rewarded videos."},
        {&INTER_LOC_FIRST, S::Int, "0",
         "1 once the game has stored its own \"EVA_INTER\" (`SetEventInterAccepts`), which it "
         "then never does again."},
        {&REWARD_LOC_FIRST, S::Int, "0", "The same for \"EVA_REWARD\"."},
        {&TIME_ADS, S::Text, kTimeAdsDefault,
         "Seconds from one network interstitial to the next (house ads do not count)."},
        {&LEVEL_ADS, S::Text, kLevelAdsDefault,
         "Interstitials and banners wait until \"CURRENT_LEVEL\" reaches this level; 0 or less "
         "means no wait."},
        {&CURRENT_LEVEL, S::Text, kCurrentLevelDefault,
         "The kit's own level counter that \"LEVEL_ADS\" is compared with; the game's progress "
         "does not feed it."},
        {&DISABLE_BANNER_ADS, S::Text, kDisableBannerDefault,
         "Banners are off when the trimmed text is exactly \"true\", and always while ads are "
         "removed. The network adapters read it once, when the kit starts."},
        {&BANNER_POSITION, S::Text, kBannerPositionDefault,
         "Where banners go: 0 at the top, 1 at the bottom (not checked)."},
        {&IS_SMART_BANNER, S::Text, "true",
         "The AdMob banner adapts to the screen's width when the text is exactly \"true\"."},
        {&DFT_ADS_CFG, S::Text, kDftAdsDefault,
         "Network interstitials between two house ads; below 2 counts as 1."},
        {&DFT_ADS_HIGHLV_CFG, S::Text, kDftAdsHighLevelDefault,
         "\"true\" (any letter case) shows the house ad at every interstitial while one is "
         "loaded, in place of the networks."},
        {&ADS_LIST, S::Text, "",
         "The house ads: entries `target,imageUrl[,title]` separated by \";\", read when the "
         "kit starts. A target is a package id (its store page) or a web link."},
        {&MAX_RETRY_ADS, S::Text, kMaxRetryDefault,
         "How many times in a row a network adapter asks again at once after a failed load of "
         "one format."},
        {&UNLOCK_ALL, S::Text, kUnlockAllDefault,
         "\"true\" (trimmed, any letter case): the game gives 100000 coins once the kit has "
         "started, so every car can be bought."},
        {&REMOVE_ADS_KEY, S::Int, "0",
         "1: ads are removed (interstitials and banners stop; rewarded videos stay). Written by "
         "`RemoveAds`. An integer: a configuration line, which stores a text, makes it read 0."},
        {&ADS_PLUGIN_KEY, S::Int, "0",
         "1 once `SetDefaultSettingLoaded` has run; the kit itself never reads it."},
        {&PLAYED, S::Text, kPlayedDefault,
         "Starts of the kit, one added at each start; every 20th start asks the update check "
         "instead of the configuration endpoint."},
        {&CLEAR_CACHE, S::Text, "false",
         "\"true\" (trimmed, any letter case) deletes every stored key, the game's progress "
         "included, at the next start, before its request."},
        {&PACKAGE_UPDATE, S::Text, "",
         "After each successful fetch, a value other than empty or \"false\" (any letter case) "
         "sends the player away: a link as given, a package id to its store page."},
        {&DEBUG, S::Text, "the log switch as it is",
         "After each fetch the kit's log is on exactly when the trimmed text is \"true\" "
         "(letter case counts)."},
        {&ANALYTICS_ADS, S::Text, kAnalyticsDefault,
         "Read only by `EnableAnalytics()`, false when the text is empty or \"true\"; the kit's "
         "own outcome reports do not ask it."},
    };
    return keys;
}

std::span<const PrefKeyInfo> StorePref::AdvertiserKeys() {
    using S = PrefStorage;
    static const PrefKeyInfo keys[] = {
        {&USE_SDK, S::Text, "the asset's `useSDK`",
         "\"true\" or \"false\" in any letter case: the network is used. Any other text keeps "
         "the asset's value."},
        {&WEIGHT, S::Text, "the asset's `weight`",
         "A decimal integer: the network's place in order mediation (lowest first) and its "
         "share of the weighted draw."},
        {&DIRECTED_CHILD, S::Text, "the asset's `directedForChildren`",
         "\"true\" or \"false\": ads directed to children; kept in the settings, passed to no "
         "network."},
        {&BANNER_ID, S::Text, "the asset's id", "The banner unit id."},
        {&INTER_ID, S::Text, "the asset's id", "The interstitial unit id."},
        {&REWARD_ID, S::Text, "the asset's id", "The rewarded-video unit id."},
        {&SDK_DATA, S::Text, "the asset's id", "The network's app key."},
        {&APP_SIGN, S::Text, "the asset's id", "The network's app signature."},
        {&APP_ID, S::Text, "the asset's id", "The network's app or game id."},
        {&TEST_DEVICE_ID, S::Text, "the asset's id", "The test device's id."},
    };
    return keys;
}

std::vector<const std::string*> StorePref::AdvertiserKeySuffixes(AdvertiserType advertiser) {
    std::vector<const std::string*> suffixes{&USE_SDK, &WEIGHT};
    for (const SlotKey& k : SlotKeys(advertiser))
        suffixes.push_back(k.suffix);
    suffixes.push_back(&DIRECTED_CHILD);
    return suffixes;
}

}  // namespace MobileAdsSDK
