// GameFixture: a level scene or a garage of the game on the test engine, with everything the game
// registers and the process-wide state of the game, the ad kit and the vendor stand-ins the
// garage starts put back as a fresh process has it.
//
//     LevelScene s("V1");             // the level scene, built; no frame run yet
//     s.t.Step();                     // its first frame: the end poll starts
//     s.Click("ButtonPause");         // a button of the scene, by its object's name
//
//     GarageScene g("Menu1");         // the garage, started: the kit without a configuration
//     g.Click("ButtonNext");          // request unless the set-up gives the garage a URL
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>

#include "Scenes.h"
#include "ads/KitFixture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"
#include "game/GameConfig.h"
#include "game/GameManager.h"
#include "game/Menu.h"
#include "game/StaticVariables.h"
#include "platform/appmetrica/AppMetrica.h"
#include "platform/push/OneSignal.h"
#include "support/EngineFixture.h"
#include "support/SdkStandIns.h"
#include "support/TempDir.h"

namespace game_testing {

/// The game's process-wide state as a fresh process has it.
inline void ResetGameStatics() {
    parking::StaticVariables::parked = false;
    parking::StaticVariables::crashed = false;
    parking::GameManager::carName.reset();
    parking::Configure(parking::GameConfig{});
    kit_testing::ResetKitStatics();
    testing_support::ResetAdSdkStandIns();
    platform::appmetrica::AppMetrica::Reset();
    platform::push::OneSignal::Reset();
}

/// What the garage starts the app-metrics bridge and push notifications with in tests.
inline constexpr const char* kMetricaKey = "4b8e2f1a-6c3d-4e5f-8a9b-0c1d2e3f4a5b";
inline constexpr const char* kPushAppId = "2f4a6c8e-1b3d-4f5a-9c7e-0a2b4c6d8e1f";

/// The shipped content copied into a temporary folder, for a test that changes a file of it.
struct ContentCopy {
    ContentCopy() {
        std::filesystem::copy(testing_support::AssetsDir(), dir.path(),
                              std::filesystem::copy_options::recursive);
    }
    /// Writes (or replaces) the file `relative`.
    void Write(const std::string& relative, const std::string& text) const {
        dir.Write(relative, text);
    }
    /// Replaces the one occurrence of `from` in the file `relative` with `to`.
    void Replace(const std::string& relative, const std::string& from,
                 const std::string& to) const {
        std::ifstream in(dir.path() / relative, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        std::string s = text.str();
        const size_t at = s.find(from);
        ASSERT_NE(at, std::string::npos) << relative << " has no " << from;
        ASSERT_EQ(s.find(from, at + 1), std::string::npos)
            << relative << " has " << from << " twice";
        s.replace(at, from.size(), to);
        dir.Write(relative, s);
    }
    [[nodiscard]] testing_support::TestEngineOptions Options() const {
        return testing_support::WithAssets(dir.path());
    }

    testing_support::TempDir dir;
};

/// An engine with the game's types registered. With `garageStandIns` "Menu1" and "Menu2" are
/// empty scenes, so a level's way back to the garage can be seen without starting the garage.
struct GameEngine {
    explicit GameEngine(testing_support::TestEngineOptions options = {}, bool garageStandIns = true)
        : t(std::move(options)) {
        ResetGameStatics();
        parking::RegisterComponents(t.engine.components(), t.engine.ui().methods());
        // As a headless run of the program: the garage's kit has AdMob, whose events would
        // otherwise reach it at whatever frame its thread happens to run.
        parking::SettleSdkEventsEachFrame(t.engine);
        if (!garageStandIns) return;
        for (const char* garage : {"Menu1", "Menu2"})
            t.engine.scenes().Register(garage, [](engine::World&) { return engine::Status::Ok(); });
    }
    ~GameEngine() { ResetGameStatics(); }

    /// An object by name, inactive ones too.
    [[nodiscard]] engine::Object* Find(const std::string& name) {
        return t.engine.world().FindIncludingInactive(name);
    }
    [[nodiscard]] bool Shown(const std::string& name) {
        engine::Object* o = Find(name);
        return o && o->activeInHierarchy();
    }
    /// Switched on, whether or not the panel around it shows.
    [[nodiscard]] bool On(const std::string& name) {
        engine::Object* o = Find(name);
        return o && o->activeSelf();
    }
    /// Clicks a shown button, as a finger would.
    void Click(const std::string& name) {
        engine::Object* o = t.engine.ui().FindClickable(name);
        ASSERT_NE(o, nullptr) << name << " is not clickable";
        engine::Status s = t.engine.ui().Click(*o);
        ASSERT_TRUE(s.ok()) << s.error();
    }
    /// The text of the Text on the object `name` or below it.
    [[nodiscard]] std::string TextOf(const std::string& name) {
        engine::Object* o = Find(name);
        auto* text = o ? o->GetComponentInChildren<engine::ui::Text>(true) : nullptr;
        return text ? text->text() : "<no text>";
    }

    /// The garage controller of the scene.
    [[nodiscard]] parking::Menu& menu() {
        auto* menu = t.engine.world().FindObjectOfType<parking::Menu>();
        EXPECT_NE(menu, nullptr);
        return *menu;
    }
    /// The name of the car on the garage's stand, or "" when none shows.
    [[nodiscard]] std::string CarShown() {
        engine::Object* car = menu().displayedCar.get();
        return car && car->activeInHierarchy() ? car->name() : "";
    }

    testing_support::TestEngine t;
};

/// A level scene loaded as the first scene, with what it needs saved beforehand (`setUp`).
struct LevelScene : GameEngine {
    explicit LevelScene(const std::string& scene = "V1", const std::function<void()>& setUp = {},
                        testing_support::TestEngineOptions options = {})
        : GameEngine(std::move(options)) {
        if (setUp) setUp();
        engine::Status s = t.engine.LoadFirstScene(scene);
        EXPECT_TRUE(s.ok()) << s.error();
    }

    [[nodiscard]] parking::GameManager& gm() {
        auto* gm = t.engine.world().FindObjectOfType<parking::GameManager>();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
    /// Runs frames until the end check has seen the flags (a poll comes every 0.1 s).
    void Poll() { t.StepSeconds(0.2); }
    /// Runs frames until the end check has seen a crash and held it before the lose path.
    void PollCrash() { t.StepSeconds(0.2 + parking::kCrashHold); }
};

/// A garage scene loaded as the first scene, from the shipped content (or `options`' folder),
/// with the app-metrics key and push app id configured and what the test saves beforehand
/// (`setUp`, which may also configure the game with a configuration URL; without one the kit
/// starts at once from the shipped settings and the saved values).
struct GarageScene : GameEngine {
    explicit GarageScene(const std::string& scene = "Menu1",
                         const std::function<void()>& setUp = {},
                         testing_support::TestEngineOptions options = {})
        : GameEngine(std::move(options), false) {
        parking::Configure(
            {.configUrl = std::nullopt, .metricaApiKey = kMetricaKey, .pushAppId = kPushAppId});
        if (setUp) setUp();
        engine::Status s = t.engine.LoadFirstScene(scene);
        EXPECT_TRUE(s.ok()) << s.error();
    }
};

}  // namespace game_testing
