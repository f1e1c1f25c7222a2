/*
 * Prepares a new engine for its first scene. SetUpGame() hands the build's settings to the parts
 * that use them, registers the component types, then adds the lasting objects and hooks. The
 * program calls it once physics and audio are added and before LoadFirstScene(), since scene
 * content names the types registered here. Of the two small classes, one acts at the start of a
 * frame and the other at the quit.
 */
#include "Scenes.h"

#include <string>

#include "BuildSettings.h"
#include "ads/core/KitConfig.h"
#include "ads/testscene/AdsTest.h"
#include "analytics/AnalyticsConfig.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "game/GameAnalytics.h"
#include "game/GameAudio.h"
#include "game/GameConfig.h"
#include "game/GameRegistry.h"
#include "platform/admob/MobileAds.h"

namespace parking {

namespace {

// Waits for the AdMob SDK's delivery thread before the frame's updates, where the kit drains
// what that thread handed it. It holds nothing, so one serves every engine.
class SdkEventsSettle final : public engine::Subsystem {
  public:
    void BeginFrame() override { platform::admob::FlushEvents(); }
};

// Says when the game quits.
class QuitReport final : public engine::Component {
  public:
    void OnApplicationQuit() override {
        engine::Log::Info("Quit after " + std::to_string(engine::Time::frameCount()) + " frames");
    }
};

}  // namespace

void RegisterComponents(engine::ComponentRegistry& registry, engine::ui::MethodRegistry& methods) {
    RegisterGameComponents(registry, methods);
    MobileAdsSDK::RegisterAdsTest(registry, methods);
}

void AddQuitReport(engine::World& world) {
    engine::Object& program = world.CreateObject("Program");
    // Without this the object would go with the scene it was created in, and a quit after a scene
    // change would log nothing.
    world.DontDestroyOnLoad(program);
    program.AddComponent<QuitReport>();
}

void SettleSdkEventsEachFrame(engine::Engine& game) {
    // Static, because the engine goes on calling it after this function has returned.
    static SdkEventsSettle settle;
    game.AddSubsystem(settle);
}

void SetUpGame(engine::Engine& game, const BuildSettings& settings) {
    MobileAdsSDK::Configure(settings.AdKit());
    MobileAdsSDK::ConfigureAdsTest(settings.AdsTestScreen());
    AnalyticsSDK::Configure(settings.Analytics());
    Configure(settings.Game());
    shop::Configure(settings.Shop());
    RegisterComponents(game.components(), game.ui().methods());
    AddQuitReport(game.world());
    AddGameAudio(game.world());
    // A windowed engine runs on real time and goes without this wait, which would hold up its
    // frames.
    if (game.headless()) SettleSdkEventsEachFrame(game);
    StartGameAnalytics(game, settings.GameAnalytics());
}

}  // namespace parking
