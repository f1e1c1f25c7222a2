/*
 * Turns level play and ad kit activity into hits on the shared HitQueue. StartGameAnalytics starts
 * the queue first and then creates an object that outlives scene loads, whose component polls
 * every frame. That component reports a level's start when it finds a new GameManager and its end
 * when the manager's end flag rises. Ad outcomes, consent and revenue take another path: listeners
 * registered with the kit pass them straight to the queue.
 */
#include "game/GameAnalytics.h"

#include <memory>
#include <utility>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/IAnalyticListener.h"
#include "ads/core/IConsentListener.h"
#include "analytics/AdKitEvents.h"
#include "analytics/Ga4Sender.h"
#include "analytics/HitQueue.h"
#include "analytics/MeasurementV1Sender.h"
#include "engine/Engine.h"
#include "engine/Object.h"
#include "engine/Time.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"

namespace parking {

namespace {

using AnalyticsSDK::HitEvent;
using AnalyticsSDK::HitQueue;

// Every ad outcome of the kit, as the event "ad_outcome".
class AdOutcomeTracker final : public MobileAdsSDK::IAnalyticListener {
  public:
    void LogEvent(const std::string& action, const std::string& message) override {
        // An event without a placement takes the same path with an empty one, so each "ad_outcome"
        // hit carries the same three parameters.
        LogAdEvent(action, message, "");
    }
    void LogAdEvent(const std::string& action, const std::string& message,
                    const std::string& placement) override {
        HitQueue::Track(
            {"ad_outcome", {{"action", action}, {"label", message}, {"placement", placement}}});
    }
};

// The ad kit's consent state, handed to the queue at every change.
class ConsentTracker final : public MobileAdsSDK::IConsentListener {
  public:
    void OnConsentChanged(const MobileAdsSDK::ConsentState& state) override {
        HitQueue::SetConsent(AnalyticsSDK::ConsentFromAdKit(state));
    }
};

// Every impression's revenue, as the event "ad_paid".
class PaidTracker final : public MobileAdsSDK::IAdPaidListener {
  public:
    void OnAdPaid(const MobileAdsSDK::AdPaidEvent& paid) override {
        HitQueue::Track(AnalyticsSDK::AdPaidHit(paid));
    }
};

// Watches the level scenes' controllers and the ad kit; holds no game state of its own.
class GameAnalyticsWatch final : public engine::Component {
  public:
    // Follows one GameManager at a time. When the reference to the last one comes back empty, its
    // scene is gone, and the next manager found counts as a new level start, a replay of the same
    // level included.
    void Update() override {
        RegisterWithKit();
        GameManager* level = level_.get();
        if (!level) {
            level = world().FindObjectOfType<GameManager>();
            if (!level) return;
            level_ = level;
            ended_ = false;
            startTime_ = engine::Time::time();
            // Kept from the start because a win moves the current level on before it raises
            // egpEnded; reading the number at the end would report the next level.
            levelNumber_ = StaticVariables::currentLevel();
            HitQueue::Track({"level_start",
                             {{"level", levelNumber_},
                              {"scene", engine::Engine::Current().scenes().activeSceneName()},
                              {"car", GameManager::carName.value_or("")},
                              {"label", std::to_string(levelNumber_)}}});
        }
        // egpEnded stays set while the end panel is up, so ended_ limits each level to one end
        // event.
        if (ended_ || !level->egpEnded) return;
        ended_ = true;
        // The cast drops the fraction: 42.9 seconds are reported as 42.
        const auto seconds = static_cast<std::int64_t>(engine::Time::time() - startTime_);
        // The crash flag alone picks the event, in the same order as the manager's own check,
        // where a crash beats a parking.
        if (StaticVariables::crashed) {
            HitQueue::Track({"level_crash",
                             {{"level", levelNumber_},
                              {"seconds", seconds},
                              {"label", std::to_string(levelNumber_)}}});
        } else {
            HitQueue::Track({"level_win",
                             {{"level", levelNumber_},
                              {"seconds", seconds},
                              {"coins", level->coinWin},
                              {"label", std::to_string(levelNumber_)}}});
        }
    }

  private:
    // The kit is made by the garage; its listener list lives with it.
    void RegisterWithKit() {
        // Runs every frame but does its work only while no live kit is held, so the listeners are
        // added once per kit and again if a new kit replaces a lost one.
        if (kit_.get()) return;
        auto* kit = world().FindObjectOfType<MobileAdsSDK::BaseMobileAdsSDKManager>();
        if (!kit || kit == kit_.get()) return;
        kit->addAnalyticListener(std::make_shared<AdOutcomeTracker>());
        kit->addConsentListener(std::make_shared<ConsentTracker>());
        kit->addPaidEventListener(std::make_shared<PaidTracker>());
        kit_ = kit;
    }

    engine::ComponentRef<GameManager> level_;
    engine::ComponentRef<MobileAdsSDK::BaseMobileAdsSDKManager> kit_;
    bool ended_ = false;
    double startTime_ = 0.0;
    int levelNumber_ = 0;
};

// Chooses the GA4 sender only when both the measurement id and the API secret are set; with either
// one empty, hits go through the Measurement Protocol v1 sender and its tracking id.
std::shared_ptr<AnalyticsSDK::HitSender> SenderOf(const GameAnalyticsConfig& config) {
    if (!config.ga4MeasurementId.empty() && !config.ga4ApiSecret.empty()) {
        return std::make_shared<AnalyticsSDK::Ga4Sender>(
            AnalyticsSDK::Ga4Settings{.baseUrl = config.ga4Url,
                                      .measurementId = config.ga4MeasurementId,
                                      .apiSecret = config.ga4ApiSecret,
                                      .validate = config.ga4Validate});
    }
    return std::make_shared<AnalyticsSDK::MeasurementV1Sender>(
        AnalyticsSDK::MeasurementV1Sender::BatchUrlOf(config.collectUrl), config.trackingId);
}

}  // namespace

void StartGameAnalytics(engine::Engine& game, const GameAnalyticsConfig& config) {
    const std::filesystem::path& dataDir = game.application().persistentDataPath();
    // The consent stored by an earlier run holds until the ad kit hands over a new one.
    HitQueue::Start(
        {.file = dataDir.empty() ? std::filesystem::path() : dataDir / "analytics.sqlite",
         .sender = SenderOf(config),
         .consent =
             AnalyticsSDK::ConsentFromAdKit(MobileAdsSDK::BaseMobileAdsSDKManager::Consent())});
    engine::World& world = game.world();
    engine::Object& watch = world.CreateObject("Game Analytics");
    // The watch has to survive scene loads, since it notices a new level by outliving the old
    // level's manager.
    world.DontDestroyOnLoad(watch);
    watch.AddComponent<GameAnalyticsWatch>();
}

}  // namespace parking
