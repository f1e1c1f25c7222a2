#include "ads/core/BaseMobileAdsSDKManager.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <utility>
#include <vector>

#include "ShowWatch.h"
#include "ads/core/BriskUtils.h"
#include "ads/core/CheckUpdate.h"
#include "ads/core/ConfigBounds.h"
#include "ads/core/KitRandom.h"
#include "ads/core/LogUtils.h"
#include "ads/core/MobileAdsConst.h"
#include "ads/core/MobileAdsWindowUtils.h"
#include "ads/core/NumberRange.h"
#include "ads/core/RemoteConfig.h"
#include "ads/core/StorePref.h"
#include "engine/Encoding.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Text.h"
#include "engine/WebRequest.h"

namespace MobileAdsSDK {

namespace {

bool OnApplePlatform(engine::RuntimePlatform p) {
    return p == engine::RuntimePlatform::IPhonePlayer || p == engine::RuntimePlatform::tvOS ||
           p == engine::RuntimePlatform::OSXPlayer;
}

// The update-check service's address for a configuration URL.
std::string UpdateCheckUrl(const std::optional<std::string>& url) {
    std::string update = CheckUpdate::UrlUpdate();
    if (url && !url->empty()) update += "?url=" + BaseMobileAdsSDKManager::Base64Encode(*url);
    return update;
}

// Whether a manager can still be the singleton: one whose object or self is being destroyed
// would take a start with it at the end of the frame.
bool Usable(BaseMobileAdsSDKManager& kit) {
    if (kit.gameObject().beingDestroyed()) return false;
    // The usual case, one manager on its object, without building a list.
    auto* first = kit.gameObject().GetComponent<BaseMobileAdsSDKManager>();
    if (first == &kit) return true;
    if (!first) return false;
    const auto live = kit.gameObject().GetComponents<BaseMobileAdsSDKManager>();
    return std::find(live.begin(), live.end(), &kit) != live.end();
}

}  // namespace

BaseMobileAdsSDKManager::BaseMobileAdsSDKManager()
    : showWatch_(std::make_shared<ShowWatch>(*this)) {}

BaseMobileAdsSDKManager::~BaseMobileAdsSDKManager() {
    if (instance == this) {
        instance = nullptr;
        // The store went to the kit with this manager's start and may go with its engine.
        StorePref::UseStore(nullptr);
    }
}

BaseMobileAdsSDKManager& BaseMobileAdsSDKManager::Instance() {
    if (instance && Usable(*instance)) return *instance;
    engine::World& world = engine::Engine::Current().world();
    for (BaseMobileAdsSDKManager* found : world.FindObjectsOfType<BaseMobileAdsSDKManager>()) {
        if (!Usable(*found)) continue;
        instance = found;
        return *found;
    }
    engine::Object& object = world.CreateObject("MobilesAdsManager");
    world.DontDestroyOnLoad(object);
    instance = &object.AddComponent<BaseMobileAdsSDKManager>();
    return *instance;
}

void BaseMobileAdsSDKManager::InitSDK(std::optional<std::string> url, AdsEventHandler callback,
                                      bool logger) {
    BaseMobileAdsSDKManager& kit = Instance();
    if (kit.isInitialized || kit.starting_) {
        LogUtils::LogError("AdsSDK is Initialized......");
        return;
    }
    loggerEnabled = logger;
    // From here on the kit reads and writes the running engine's store through StorePref.
    StorePref::UseStore(&engine::Engine::Current().prefs());
    kit.StartInit(std::move(url), std::move(callback));
}

void BaseMobileAdsSDKManager::SetTimeOut(int time) {
    if (time < 0) {
        LogUtils::LogError("time must be greater than zero.");
        return;
    }
    requestTimeout = time;
}

std::string BaseMobileAdsSDKManager::Base64Encode(std::string_view plainText) {
    return engine::Base64EncodeUnpadded(plainText);
}

void BaseMobileAdsSDKManager::SetDefaultAdsFactory(DefaultAdsFactory factory) {
    defaultAdsFactory_ = std::move(factory);
}

std::vector<AdvertiserSettings>& BaseMobileAdsSDKManager::AdvertiserSettings() {
    return *adSettings->advertiserSettings;
}

bool BaseMobileAdsSDKManager::isTestAdsMode() const {
    return adSettings->isTestAdsMode;
}

void BaseMobileAdsSDKManager::InitDone(std::vector<MobileAdsSDK::AdvertiserSettings>&, bool) {
    LogUtils::LogWarning("AdsSDK NotImplemented.");
}

void BaseMobileAdsSDKManager::StartInit(std::optional<std::string> url, AdsEventHandler callback) {
    starting_ = true;
    initCallback_ = std::move(callback);

    // A counter stored negative (someone's edit, or a configuration) starts again from 0; at
    // the largest int it stays there rather than wrapping to a negative query.
    const int stored = StorePref::Played();
    const int played = SaturatingIncrement(
        InRangeOr(StorePref::PLAYED, stored, {0, std::numeric_limits<int>::max()}, 0));
    StorePref::SetPlayed(played);
    if (played % 20 == 0) url = UpdateCheckUrl(url);

    const std::string clear =
        engine::ToLowerAscii(engine::Trim(StorePref::Text(PrefKey::CLEAR_CACHE)));
    if (clear == "true") {
        if (engine::Status s = StorePref::Store().DeleteAll(); s) {
            engine::Log::Error("Cleaned cache.");
        } else {
            engine::Log::Error("Clear cache error: " + s.error());
        }
    }

    if (url) {
        if (!StartRoutine(
                FetchRemoteConfig(*url, [this](bool success) { OnConfigFetched(success); }))) {
            // The object is inactive: no request can be made, so the kit starts as after a
            // failed fetch.
            OnConfigFetched(false);
        }
        return;
    }
    BuildSettings();
    starting_ = false;
    if (AdsEventHandler done = std::exchange(initCallback_, nullptr)) done(true);
}

engine::Routine BaseMobileAdsSDKManager::FetchRemoteConfig(std::string url,
                                                           std::function<void(bool)> done) {
    // When the routine ends before the answer (its object deactivated or destroyed mid-fetch),
    // the start is no longer under way: a later InitSDK may start the kit.
    struct CutOff {
        std::weak_ptr<engine::Component> owner;
        ~CutOff() {
            if (auto kit = owner.lock())
                static_cast<BaseMobileAdsSDKManager&>(*kit).starting_ = false;
        }
    } cutOff{weak_from_this()};

    url += engine::Contains(url, "?") ? "&" : "?";
    url += BuildConfigQuery();
    LogUtils::LogError("AdsManager is loading...  ");
    engine::WebRequest request = engine::WebRequest::Get(url);
    if (requestTimeout > 0) request.SetTimeout(requestTimeout);
    request.SetRequestHeader("Cache-Control", "max-age=0, no-cache, no-store");
    request.SetRequestHeader("Pragma", "no-cache");
    request.SetMaxResponseBytes(kConfigLimits.bodyBytes);
    co_await request.Send();

    // Only a 2xx answer is a configuration: an error page or a redirect is a failed fetch, and
    // the kit starts from what it stored before.
    const engine::WebResult result = request.result();
    const long status = request.responseCode();
    const bool success = result == engine::WebResult::Success && status >= 200 && status < 300;
    if (!success) {
        LogUtils::Log("AdsManager get configuration file failed.");
        engine::Log::Warning(
            "AdsManager configuration not applied: " +
            (status != 0 ? "HTTP " + std::to_string(status) : std::string("no answer")) +
            (request.error().empty() ? std::string() : " (" + request.error() + ")"));
    } else {
        LogUtils::Log("AdsManager fetch configuration done.");
        ApplyRemoteConfig(request.text());
    }
    done(success);
}

std::string BaseMobileAdsSDKManager::BuildConfigQuery() {
    return "p=" + std::to_string(StorePref::Played()) + "&i=" + BriskUtils::PackageName() +
           "&t=" + std::to_string(MobileAdsConst::Platform()) + "&v=" + BriskUtils::Version() +
           "&r=" + std::to_string(KitRandom::Range(0, 100));
}

void BaseMobileAdsSDKManager::ApplyRemoteConfig(std::string_view content) {
    // The lines are stored a batch at a time, one commit each: a commit per line would cost a
    // disk sync per line, and a batch bounds the memory a body of any size takes. The views
    // point into `content`, which outlives them.
    constexpr std::size_t kBatch = 256;
    std::vector<std::pair<std::string_view, std::string_view>> batch;
    batch.reserve(kBatch);
    engine::PrefsStore& store = StorePref::Store();
    ConfigTally tally;
    RemoteConfigReader reader(WithoutByteOrderMark(content));
    for (ConfigLine line; reader.Next(line);) {
        if (loggerEnabled) {  // a body may be megabytes: build the line only when it is written
            LogUtils::Log(" line data: " + std::string(line.text) +
                          " | data: " + std::to_string(line.pieces));
        }
        if (line.pieces < 2 || !Admit(line, kConfigLimits, tally)) continue;
        batch.emplace_back(line.key, line.value);
        if (batch.size() == kBatch) {
            (void)store.SetStrings(batch);  // a failed commit is logged by the store
            batch.clear();
        }
    }
    (void)store.SetStrings(batch);
    if (tally.skipped() > 0) {
        engine::Log::Warning("AdsManager configuration: applied " + std::to_string(tally.applied) +
                             " lines, " + tally.Summary(kConfigLimits));
    }

    const std::string update(engine::Trim(StorePref::Text(PrefKey::PACKAGE_UPDATE)));
    if (update.empty() || engine::ToLowerAscii(update) == "false") return;
    std::string target = update;
    if (!update.starts_with("http")) {
        const engine::RuntimePlatform platform = engine::Engine::Current().application().platform();
        if (platform == engine::RuntimePlatform::Android) {
            target = "market://details?id=" + update;
        } else if (OnApplePlatform(platform)) {
            target = "itms-apps://itunes.apple.com/app/id" + update;
        } else {
            return;
        }
    }
    engine::Engine::Current().application().OpenURL(target);
}

void BaseMobileAdsSDKManager::OnConfigFetched(bool success) {
    const std::string debug =
        StorePref::Store().GetString(StorePref::DEBUG, loggerEnabled ? "true" : "false");
    loggerEnabled = engine::Trim(debug) == "true";
    BuildSettings();
    starting_ = false;
    if (AdsEventHandler done = std::exchange(initCallback_, nullptr)) done(success);
}

void BaseMobileAdsSDKManager::BuildSettings() {
    adSettings = StorePref::LoadAdsettings();
    if (!adSettings) {
        LogUtils::LogError(
            "Ads Plugin is not properly configured. Go to Forge/MobileAds to set up the plugin. "
            "See the documentation");
        return;
    }
    // An editor takes the asset as shipped, which may have no list at all.
    if (!adSettings->advertiserSettings) adSettings->advertiserSettings.emplace();
    *adSettings->advertiserSettings =
        MobileAdsWindowUtils::SortList(*adSettings->advertiserSettings);
    const engine::RuntimePlatform platform = engine::Engine::Current().application().platform();
    if ((platform == engine::RuntimePlatform::Android || OnApplePlatform(platform)) &&
        defaultAdsFactory_) {
        defaultAds = defaultAdsFactory_(*this);
    }
    isInitialized = true;
    LogUtils::LogWarning("======== AdsManager  AdsSDK Inited || AdsTest: " +
                         std::string(engine::BoolText(adSettings->isTestAdsMode)) +
                         "  Debug: " + engine::BoolText(loggerEnabled) +
                         " - Ads Added Size: " + std::to_string(adsManagers.size()) + " ======");
}

}  // namespace MobileAdsSDK
