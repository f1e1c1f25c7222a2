// GameFixture: a level scene of the game on the test engine, with everything the game registers
// and the process-wide state of the game and the ad kit put back as a fresh process has it.
//
//     LevelScene s("V1");             // the level scene, built; no frame run yet
//     s.t.Step();                     // its first frame: the end poll starts
//     s.Click("ButtonPause");         // a button of the scene, by its object's name
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Scenes.h"
#include "ads/KitFixture.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"
#include "support/EngineFixture.h"

namespace game_testing {

/// The game's process-wide state as a fresh process has it.
inline void ResetGameStatics() {
    parking::StaticVariables::parked = false;
    parking::StaticVariables::crashed = false;
    parking::GameManager::carName.reset();
    kit_testing::ResetKitStatics();
}

/// An engine with the game's types registered and a garage stand-in for each of "Menu1" and
/// "Menu2", so a way back to the garage can be seen.
struct GameEngine {
    GameEngine() {
        ResetGameStatics();
        parking::RegisterComponents(t.engine.components(), t.engine.ui().methods());
        for (const char* garage : {"Menu1", "Menu2"})
            t.engine.scenes().Register(garage, [](engine::World&) { return engine::Status::Ok(); });
    }
    ~GameEngine() { ResetGameStatics(); }

    testing_support::TestEngine t;
};

/// A level scene loaded as the first scene, with what it needs saved beforehand (`setUp`).
struct LevelScene : GameEngine {
    explicit LevelScene(const std::string& scene = "V1", const std::function<void()>& setUp = {}) {
        if (setUp) setUp();
        engine::Status s = t.engine.LoadFirstScene(scene);
        EXPECT_TRUE(s.ok()) << s.error();
    }

    [[nodiscard]] parking::GameManager& gm() {
        auto* gm = t.engine.world().FindObjectOfType<parking::GameManager>();
        EXPECT_NE(gm, nullptr);
        return *gm;
    }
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
    /// Runs frames until the end check has seen the flags (a poll comes every 0.1 s).
    void Poll() { t.StepSeconds(0.2); }
};

}  // namespace game_testing
