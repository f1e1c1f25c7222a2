// GameFixture: a level scene of the game on the test engine, with everything the game registers
// and the process-wide state of the game and the ad kit put back as a fresh process has it.
//
//     LevelScene s("V1");             // the level scene, built; no frame run yet
//     s.t.Step();                     // its first frame: the end poll starts
//     s.Click("ButtonPause");         // a button of the scene, by its object's name
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "Scenes.h"
#include "ads/KitFixture.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace game_testing {

/// The game's process-wide state as a fresh process has it.
inline void ResetGameStatics() {
    parking::StaticVariables::parked = false;
    parking::StaticVariables::crashed = false;
    parking::GameManager::carName.reset();
    kit_testing::ResetKitStatics();
}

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

/// An engine with the game's types registered and a garage stand-in for each of "Menu1" and
/// "Menu2", so a way back to the garage can be seen.
struct GameEngine {
    explicit GameEngine(testing_support::TestEngineOptions options = {}) : t(std::move(options)) {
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
