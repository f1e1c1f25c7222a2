// The garage on its shipped scenes: the start-up with the real ad kit (its six simulated
// networks), the app-metrics stand-in and the push stand-in; the showroom, the buttons by name,
// real physics under the stand, and the injected clock.
#include "game/Menu.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/StorePref.h"
#include "engine/CarController.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Render.h"
#include "engine/ui/Graphic.h"
#include "game/GameManager.h"
#include "game/InappbuttonUI.h"
#include "game/PlayerCar.h"
#include "game/Vibration.h"
#include "platform/adsim/Simulator.h"
#include "platform/appmetrica/AppMetrica.h"
#include "platform/push/OneSignal.h"
#include "support/LoopbackServer.h"

namespace {

using engine::Object;
using engine::PlayerPrefs;
using game_testing::GarageScene;
using MobileAdsSDK::BaseMobileAdsSDKManager;
using MobileAdsSDK::StorePref;
using parking::Menu;

// The shipped showroom order.
const std::vector<std::string> kShowroom = {"default", "Mini", "Coupe", "Jeep", "Pickup", "Van"};

// Fetched through the singleton at the point of use, so checks made before and after a scene load
// read the same kit state.
BaseMobileAdsSDKManager& Kit() {
    return BaseMobileAdsSDKManager::Instance();
}

// Objects already destroyed may still sit in the world's list, so they are skipped. Each match
// adds a bool, 1 or 0, to the count.
int ObjectsNamed(GarageScene& g, const std::string& name) {
    int count = 0;
    for (const auto& o : g.t.engine.world().objects())
        count += !o->destroyed() && o->name() == name;
    return count;
}

// The sprite the switch `button` shows.
engine::SpritePtr SwitchSprite(GarageScene& g, const std::string& button) {
    // The named button has to exist and carry an Image itself; a sprite on a child object would
    // not be found this way.
    return g.Find(button)->GetComponent<engine::ui::Image>()->sprite();
}

// A copy of the shipped content with a garage scene "OneCar" selling only `car`.
struct OneCarContent : game_testing::ContentCopy {
    // Parses the shipped garage scene, narrows its Menu component to one car and writes the result
    // under a new scene name, so a test can load "OneCar" while Menu1 in the copy stays as it was.
    explicit OneCarContent(const std::string& car) {
        std::ifstream in(testing_support::AssetsDir() / "scenes" / "Menu1.json");
        nlohmann::ordered_json scene = nlohmann::ordered_json::parse(in);
        // value() hands back a copy of the component array, so the inner loop walks that copy. An
        // edit to `component` reaches the scene only when it is assigned back to the object, and
        // replacing the object's own array during the walk does not disturb the iteration.
        for (auto& object : scene["objects"])
            for (auto& component : object.value("components", nlohmann::ordered_json::array()))
                if (component["type"] == "Menu") {
                    component["cars"] = {car};
                    // The object keeps its Menu and loses whatever other components it had beside
                    // it.
                    object["components"] = {component};
                }
        Write("scenes/OneCar.json", scene.dump(1));
    }
};

// The recorder belongs to the fixture, so it exists before a test body builds its GarageScene and
// catches the lines logged during start-up. Tests that start several garages in a loop share one
// recorder: lines from earlier rounds stay in it unless the test clears them.
class MenuTest : public ::testing::Test {
  protected:
    kit_testing::LogRecorder log;
};

// --- Start-up -----------------------------------------------------------------------------------

TEST_F(MenuTest, TheFirstStartShowsTheSavedStateWritesTheKitsDefaultsAndStartsTheServices) {
    // The constructor loads Menu1 and runs its start-up, so the checks below need no step first.
    GarageScene g;
    EXPECT_EQ(g.CarShown(), "default");
    EXPECT_TRUE(g.Shown("ButtonPlay"));
    EXPECT_FALSE(g.Shown("ButtonUnlock"));
    EXPECT_EQ(g.TextOf("CoinLabel"), "0");
    EXPECT_EQ(SwitchSprite(g, "ButtonSound"), g.menu().on);
    EXPECT_EQ(SwitchSprite(g, "ButtonMusic"), g.menu().on);

    // The first start logs this line and then drops the first-setup flag, so the flag already
    // reads false here.
    EXPECT_TRUE(log.Has("[Error] the first"));
    EXPECT_FALSE(Menu::IsFirstSetup());
    // Both defaults are stored as strings although they hold numbers. The empty fallback makes an
    // unwritten key fail the comparison.
    EXPECT_EQ(PlayerPrefs::GetString("TIME_ADS", ""), "20");
    EXPECT_EQ(PlayerPrefs::GetString("BANNER_POSITION", ""), "0");
    EXPECT_EQ(g.t.engine.application().sleepTimeout(), engine::Application::kNeverSleep);

    // Without a configuration URL the kit starts at once, from the shipped settings.
    EXPECT_TRUE(Kit().isInitialized);
    // The kit has counted this start by now; a later garage load in the same process does not
    // raise the number.
    EXPECT_EQ(StorePref::Played(), 1);
    EXPECT_EQ(Kit().adsManagers.size(), 6u);
    EXPECT_TRUE(platform::appmetrica::AppMetrica::activated());
    EXPECT_EQ(platform::appmetrica::AppMetrica::config().apiKey, game_testing::kMetricaKey);
    EXPECT_EQ(Kit().analyticListeners.size(), 1u);
    EXPECT_TRUE(platform::push::OneSignal::initialized());
    EXPECT_EQ(platform::push::OneSignal::appId(), game_testing::kPushAppId);
}

// Loads the garage a second time within one process. The saved values are first changed away from
// what the first start writes, for example "1" in place of the banner position "0", so writing the
// defaults again would show up.
TEST_F(MenuTest, ALaterStartLogsPlayedWithTheKitsCountAndLeavesTheDefaultsAlone) {
    GarageScene g;
    StorePref::SetTimeShowAds(7);
    PlayerPrefs::SetString("BANNER_POSITION", "1");
    ASSERT_TRUE(g.t.engine.scenes().LoadScene("Menu1").ok());
    g.t.Step();

    // The kit's count went from 0 to 1 during the first start, and the reload logs that finished
    // count. A "Played 0" line would mean the count had been read before the kit raised it.
    EXPECT_TRUE(log.Has("[Error] Played 1"));
    EXPECT_FALSE(log.Has("[Error] Played 0"));
    EXPECT_EQ(StorePref::TimeShowAds(), 7);
    EXPECT_EQ(PlayerPrefs::GetString("BANNER_POSITION", ""), "1");
    // The kit and the metrics bridge act once per process; push starts again at every load.
    EXPECT_EQ(StorePref::Played(), 1);
    EXPECT_EQ(Kit().adsManagers.size(), 6u);
    EXPECT_EQ(Kit().analyticListeners.size(), 1u);
    // The metrics object outlives the scene change, and the second garage must not leave another
    // one beside it.
    EXPECT_EQ(ObjectsNamed(g, "AppMetrica"), 1);
    EXPECT_EQ(platform::push::OneSignal::initCount(), 2);
}

TEST_F(MenuTest, TheBannerSwitchFollowsTheBannerRuleBeforeTheKitCountsThisStart) {
    struct Case {
        // An empty optional leaves the key out of the preferences altogether, which is a different
        // case from storing an empty string.
        std::optional<std::string> played;     // "PLAYED" before the start
        std::optional<std::string> threshold;  // "TOTAL_PLAYED_BANNER"
        const char* disabled;                  // "DISABLE_BANNER_ADS" after it
    };
    // With no saved threshold the limit acts as 3: a count of 2 keeps banners disabled and 3
    // enables them. A saved threshold of 5 makes 3 too few again, and one that is not a number
    // keeps banners disabled even at 9.
    const Case
        cases[] =
            {
                {std::nullopt, std::nullopt, "true"},
                {"2", std::nullopt, "true"},  // the count becomes 3 only after the rule was asked
                {"3", std::nullopt, "false"},
                {"3", "5", "true"},
                {"9", "abc", "true"},
            };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.played.value_or("-") + " / " + c.threshold.value_or("-"));
        // The hook runs before the scene loads, so the start-up finds these values in place when
        // it asks the rule.
        GarageScene g("Menu1", [&] {
            if (c.played) PlayerPrefs::SetString("PLAYED", *c.played);
            if (c.threshold) PlayerPrefs::SetString("TOTAL_PLAYED_BANNER", *c.threshold);
        });
        EXPECT_EQ(PlayerPrefs::GetString("DISABLE_BANNER_ADS", "<none>"), c.disabled);
    }
}

TEST_F(MenuTest, ASavedCarIndexOutsideTheListShowsTheFirstCarWithAWarning) {
    // Valid indices run from 0 to 5. These are one below the range, one just past its end and one
    // far outside.
    for (const int saved : {-1, 6, 1000}) {
        SCOPED_TRACE(saved);
        GarageScene g("Menu1", [saved] { Menu::SetCurrentIndexCar(saved); });
        EXPECT_EQ(g.CarShown(), "default");
        EXPECT_EQ(g.menu().currentIndex, 0);
        EXPECT_TRUE(log.Has("[Warning] The saved car index " + std::to_string(saved) +
                            " is outside the garage's 6 cars; car 0 is shown"));
        EXPECT_EQ(Menu::CurrentIndexCar(), saved) << "only Play saves the index";
    }
}

// The configuration's unlock-all switch, and the one request of the start-up.
TEST_F(MenuTest, UnlockAllFromTheConfigurationSetsTheBalanceOncePerProcess) {
    // A switch set to false and a switch left out both have to keep the starting 250 coins; only
    // true replaces the balance with 100000.
    struct Case {
        const char* configuration;
        int coins;
    };
    const Case cases[] = {
        {"DEBUG=true\nUNLOCK_ALL=true\n", 100000},
        {"DEBUG=true\nUNLOCK_ALL=false\n", 250},
        {"DEBUG=true\n", 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.configuration);
        // A new server for each case starts its request list empty, which the count of one at the
        // end depends on. It is declared before the garage, so it is destroyed after it and can
        // answer for the garage's whole life.
        testing_support::LoopbackServer server;
        server.Route("/config", testing_support::Reply::Text(c.configuration));
        // The URL has to be configured before the scene loads, because the start-up decides then
        // whether to fetch a configuration or to start the kit at once.
        GarageScene g("Menu1", [&] {
            parking::Configure({.configUrl = server.Url("/config"),
                                .metricaApiKey = game_testing::kMetricaKey,
                                .pushAppId = game_testing::kPushAppId});
            Menu::SetCoin(250);
        });
        // The answer has not been handled yet, so the label still shows the saved balance; it may
        // change only once the kit is initialized.
        EXPECT_EQ(g.TextOf("CoinLabel"), "250");
        ASSERT_TRUE(g.t.StepUntilNetwork([] { return Kit().isInitialized; }));
        EXPECT_EQ(Menu::Coin(), c.coins);
        EXPECT_EQ(g.TextOf("CoinLabel"), std::to_string(c.coins));
        // The expected switch value is derived from the expected coins, since 100000 appears only
        // in the unlock-all case.
        const bool unlockAll = c.coins == 100000;
        EXPECT_TRUE(log.Has(std::string("[Error] Google: ========InitSDK Callback done  ") +
                            (unlockAll ? "True" : "False") + " ============="));

        // Later garage loads in the same process leave the balance alone.
        Menu::SetCoin(5);
        // The balance of 5 matches neither 250 nor 100000, so a repeated unlock would be visible.
        // Half a second after each load leaves room for a second request or a late callback to
        // show itself.
        for (int load = 0; load < 2; ++load) {
            ASSERT_TRUE(g.t.engine.scenes().LoadScene("Menu1").ok());
            g.t.StepSeconds(0.5);
        }
        EXPECT_EQ(Menu::Coin(), 5);
        EXPECT_EQ(g.TextOf("CoinLabel"), "5");

        const auto requests = server.RequestsTo("/config");
        ASSERT_EQ(requests.size(), 1u);
        // rfind with position 0 can match only at the start, so this is a prefix test. Whatever
        // follows "r=" is left open.
        EXPECT_EQ(requests[0].query.rfind("p=1&i=com.brisk.carparking&t=11&v=57&r=", 0), 0u)
            << requests[0].query;
    }
}

// --- The showroom -------------------------------------------------------------------------------

TEST_F(MenuTest, NextAndBackWrapAroundTheListAndOnlyTheShownCarStandsThere) {
    struct Case {
        std::vector<const char*> presses;
        const char* shown;
    };
    // From index 0, Back wraps to index 5, the Van. Six presses of Next go through 1, 2, 3, 4 and
    // 5 and return to 0, the default car.
    const Case cases[] = {
        {{"ButtonNext"}, "Mini"},
        {{"ButtonBack"}, "Van"},
        {{"ButtonNext", "ButtonNext", "ButtonBack"}, "Mini"},
        {{"ButtonNext", "ButtonNext", "ButtonNext", "ButtonNext", "ButtonNext", "ButtonNext"},
         "default"},
        {{"ButtonBack", "ButtonNext"}, "default"},
    };
    for (const Case& c : cases) {
        // Each case gets its own garage, so its presses are counted from the default car and not
        // from where the last case stopped.
        GarageScene g;
        std::string trace;
        for (const char* press : c.presses) {
            trace += std::string(press) + " ";
            g.Click(press);
            // A replaced car leaves the scene at the end of the frame. Without this step it could
            // still be counted among the children of CarPoint below.
            g.t.Step();
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(g.CarShown(), c.shown);
        EXPECT_EQ(g.menu().carName, c.shown);
        EXPECT_EQ(g.Find("CarPoint")->transform().childCount(), 1u);
    }
}

TEST_F(MenuTest, ASingleCarListStaysOnItsCar) {
    // Declared before the garage so that the copied content lasts as long as the scene that was
    // loaded from it.
    OneCarContent content("cars/levelsv1/Jeep");
    GarageScene g("OneCar", {}, content.Options());
    for (const char* press : {"ButtonNext", "ButtonBack", "ButtonNext"}) {
        g.Click(press);
        g.t.Step();
        EXPECT_EQ(g.CarShown(), "Jeep") << press;
        // Next and Back both wrap onto the same index here. The stand must still hold exactly one
        // car: neither a second copy nor an empty place.
        EXPECT_EQ(g.Find("CarPoint")->transform().childCount(), 1u);
    }
}

TEST_F(MenuTest, TheShowroomCopyNeitherDrivesNorSensesNorFalls) {
    GarageScene g;
    // Visits the cars in list order, with one Next at the end of each round; the sixth press wraps
    // back to the first car after the last check.
    for (const std::string& name : kShowroom) {
        SCOPED_TRACE(name);
        g.t.Step();  // what the copy lost goes at the end of the frame
        Object* car = g.menu().displayedCar.get();
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->name(), name);
        EXPECT_TRUE(car->GetComponentsInChildren<parking::PlayerCar>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::CarController>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::WheelCollider>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::CarChassis>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::CarLight>(true).empty());
        EXPECT_TRUE(car->GetComponentsInChildren<engine::HoodCamera>(true).empty());
        EXPECT_EQ(car->transform().Find("HoodCamera"), nullptr) << "the hood camera goes whole";
        EXPECT_TRUE(car->GetComponentsInChildren<engine::Rigidbody>(true).empty());
        // Guards against stripping too much: an empty object would pass all the checks for missing
        // parts above.
        EXPECT_FALSE(car->GetComponentsInChildren<engine::MeshRenderer>().empty()) << "it shows";

        // The copy sits at its parent's origin with unit scale, so CarPoint alone decides where
        // the car stands; only the tilt and turn below are the copy's own.
        EXPECT_EQ(car->transform().parent(), &g.Find("CarPoint")->transform());
        EXPECT_EQ(car->transform().localPosition(), engine::Vector3());
        EXPECT_EQ(car->transform().localScale(), engine::Vector3::one());
        // Rotations are compared by the angle between them, because two quaternions with different
        // components can describe the same rotation and the stored values carry rounding.
        EXPECT_LT(engine::Quaternion::Angle(car->transform().localRotation(),
                                            engine::Quaternion::Euler(1.4f, 126.0f, -8.0f)),
                  0.01f);
        // Physics runs under the stand: the copy stays where it was put.
        const engine::Vector3 before = car->transform().position();
        // A body left to fall freely under earth gravity would drop almost five metres in this
        // second, far beyond the tolerance below.
        g.t.StepSeconds(1.0);
        EXPECT_LT(engine::Vector3::Distance(car->transform().position(), before), 1e-6f);

        g.Click("ButtonNext");
    }
}

// Instantiates the car assets directly instead of browsing to them, because the showroom copies
// have lost the controller and chassis that are compared here.
TEST_F(MenuTest, TheShowroomCarsDifferInSizeColourAndHandling) {
    GarageScene g;
    ASSERT_EQ(g.menu().cars.size(), kShowroom.size());
    struct Car {
        engine::Vector3 size;
        engine::Color paint;
        engine::CarTuning tuning;
    };
    std::vector<Car> cars;
    // The cars are set 40 units apart along x, from 0 to 200, so that they do not touch one
    // another.
    for (size_t i = 0; i < kShowroom.size(); ++i) {
        EXPECT_EQ(g.menu().cars[i], "cars/levelsv1/" + kShowroom[i]);
        auto made =
            g.t.engine.world().Instantiate(g.menu().cars[i], engine::Vector3(40.0f * i, 0, 40));
        ASSERT_TRUE(made.ok()) << made.error();
        Object& car = **made;
        EXPECT_EQ(car.name(), kShowroom[i]);
        // The collider and the painted mesh are reached through the chassis object below the root,
        // while the controller with its tuning sits on the root itself.
        Object& body = car.GetComponentInChildren<engine::CarChassis>()->gameObject();
        const auto* paint =
            body.transform().Find("Paint")->gameObject().GetComponent<engine::MeshRenderer>();
        cars.push_back({body.GetComponent<engine::BoxCollider>()->size(), paint->material()->color,
                        car.GetComponent<engine::CarController>()->tuning()});
    }
    // Starting b after a compares each pair once and no car with itself: 15 pairs for six cars.
    for (size_t a = 0; a < cars.size(); ++a) {
        for (size_t b = a + 1; b < cars.size(); ++b) {
            SCOPED_TRACE(kShowroom[a] + " and " + kShowroom[b]);
            EXPECT_NE(cars[a].size, cars[b].size);
            EXPECT_FALSE(cars[a].paint == cars[b].paint);
            // Size and paint must each differ, but for handling one differing value out of the
            // three is enough.
            EXPECT_TRUE(cars[a].tuning.engineForce != cars[b].tuning.engineForce ||
                        cars[a].tuning.maxSpeed != cars[b].tuning.maxSpeed ||
                        cars[a].tuning.maxSteerAngle != cars[b].tuning.maxSteerAngle);
        }
    }
}

// --- Owning cars --------------------------------------------------------------------------------

TEST_F(MenuTest, TheDefaultCarAlwaysOffersPlayAndAnotherOnlyOnceItHoldsOne) {
    struct Case {
        const char* car;
        std::optional<int> saved;  // "Car-" + name
        bool owned;
    };
    // The default car counts as owned whatever is saved for it, even 0. Another car needs exactly
    // 1: a stored 2 does not make the Mini owned.
    const Case cases[] = {
        {"default", std::nullopt, true}, {"default", 0, true}, {"default", 2, true},
        {"Mini", std::nullopt, false},   {"Mini", 2, false},   {"Mini", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.car) + " " + (c.saved ? std::to_string(*c.saved) : "-"));
        GarageScene g("Menu1", [&] {
            if (c.saved) PlayerPrefs::SetInt(std::string("Car-") + c.car, *c.saved);
        });
        // The Mini is second in the list, so a single press reaches it from the default car.
        if (std::string(c.car) != "default") g.Click("ButtonNext");
        ASSERT_EQ(g.CarShown(), c.car);
        // Exactly one of the two buttons may show, so both are checked against the same flag in
        // opposite senses.
        EXPECT_EQ(g.Shown("ButtonPlay"), c.owned);
        EXPECT_EQ(g.Shown("ButtonUnlock"), !c.owned);
    }
}

TEST_F(MenuTest, UnlockingForCoinsNeedsAThousand) {
    struct Case {
        int coins;
        bool bought;
        int left;
    };
    // These surround the price of 1000: one coin short is refused and costs nothing, the exact
    // price leaves 0, and 2500 leaves 1500.
    for (const Case c : {Case{999, false, 999}, Case{1000, true, 0}, Case{2500, true, 1500}}) {
        SCOPED_TRACE(c.coins);
        GarageScene g("Menu1", [&] { Menu::SetCoin(c.coins); });
        g.Click("ButtonNext");
        g.Click("ButtonUnlockCoins");
        EXPECT_EQ(Menu::Coin(), c.left);
        EXPECT_EQ(g.TextOf("CoinLabel"), std::to_string(c.left));
        EXPECT_EQ(PlayerPrefs::GetInt("Car-Mini", 0), c.bought ? 1 : 0);
        EXPECT_EQ(g.Shown("PanelUnlockFail"), !c.bought);
        EXPECT_EQ(g.Shown("ButtonPlay"), c.bought);
        EXPECT_EQ(g.Shown("ButtonUnlock"), !c.bought);
        // A refused purchase leaves its notice open until the player confirms it.
        if (!c.bought) {
            g.Click("ButtonUnlockFailOk");
            EXPECT_FALSE(g.Shown("PanelUnlockFail"));
        }
    }
}

TEST_F(MenuTest, UnlockingByVideoWithNoneReadyShowsTheNoticeAndUnlocksNothing) {
    GarageScene g;
    g.t.Step();  // the networks were asked for their first ads a frame ago
    // The rest of the test depends on no video being ready, so it stops here if one loaded within
    // that single step.
    ASSERT_FALSE(Kit().RewardVideoIsReady());
    g.Click("ButtonNext");
    g.Click("ButtonUnlockCoins");  // no coins: the first notice
    ASSERT_TRUE(g.Shown("PanelUnlockFail"));
    // Asking for a video from the first notice swaps it for the second one, so the two panels are
    // not open together.
    g.Click("ButtonUnlockFailVideo");
    EXPECT_FALSE(g.Shown("PanelUnlockFail"));
    EXPECT_TRUE(g.Shown("PanelRewardAdsNotLoaded"));
    EXPECT_FALSE(platform::adsim::Simulator::Current().FullScreen());
    EXPECT_FALSE(Menu::HasCar("Mini"));
    g.Click("ButtonRewardAdsOk");
    EXPECT_FALSE(g.Shown("PanelRewardAdsNotLoaded"));
}

// A video from one of the simulated networks: watched to the end it unlocks the car; closed
// early it does not.
TEST_F(MenuTest, UnlockingByVideoUnlocksTheCarOnlyWhenTheVideoIsWatched) {
    // The second round expects the Mini to be locked although the first has just unlocked it, so
    // it relies on a new GarageScene starting without the saved state of the previous one.
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "closed early");
        GarageScene g;
        // The close callback is recognised below by its log line, which goes through the kit's
        // logger, so logging has to be on before the video ends.
        BaseMobileAdsSDKManager::loggerEnabled = true;
        ASSERT_TRUE(g.t.StepUntil([] { return Kit().RewardVideoIsReady(); }));
        g.Click("ButtonNext");
        g.Click("ButtonUnlockVideo");
        platform::adsim::Simulator& sim = platform::adsim::Simulator::Current();
        // The video need not be on screen right after the click. Acting on it, or reading its
        // format, has to wait until the simulator reports a full-screen ad.
        ASSERT_TRUE(g.t.StepUntil([&] { return sim.FullScreen().has_value(); }));
        EXPECT_EQ(sim.FullScreen()->unit.format, platform::adsim::Format::Rewarded);
        if (!watched) sim.Act(platform::adsim::UserAction::CloseEarly);
        // This line says "True" in both rounds, so it marks only that the ad has closed. Whether
        // the reward was earned is read from the car below.
        ASSERT_TRUE(g.t.StepUntil(
            [&] { return log.HasSubstring("======== Reward Ads Close callback: True"); }));
        EXPECT_EQ(Menu::HasCar("Mini"), watched);
        EXPECT_EQ(g.Shown("ButtonPlay"), watched);
        EXPECT_EQ(g.Shown("ButtonUnlock"), !watched);
        // Without this the first round's close line would satisfy the second round's wait at once,
        // and the checks would run before the second video had closed.
        log.lines.clear();
    }
}

// --- Play, and the way back ---------------------------------------------------------------------

TEST_F(MenuTest, PlayHandsTheShownCarToTheGaragesLevelScene) {
    struct Case {
        const char* garage;
        const char* level;
    };
    for (const Case c : {Case{"Menu1", "V1"}, Case{"Menu2", "V2"}}) {
        SCOPED_TRACE(c.garage);
        // The Mini is stored as owned beforehand because Play is not offered for a locked car.
        GarageScene g(c.garage, [] { PlayerPrefs::SetInt("Car-Mini", 1); });
        g.Click("ButtonNext");
        g.Click("ButtonPlay");
        // Between the click and the next step the garage is still the current scene. The loading
        // panel is up, the displayed car is gone, and the choice is already stored both in the
        // preferences and in the static name that the level reads.
        EXPECT_TRUE(g.Shown("PanelLoading"));
        EXPECT_EQ(g.CarShown(), "");
        EXPECT_EQ(Menu::CurrentIndexCar(), 1);
        EXPECT_EQ(parking::GameManager::carName, "Mini");
        g.t.Step();
        EXPECT_EQ(g.t.engine.scenes().activeSceneName(), c.level);
        auto* level = g.t.engine.world().FindObjectOfType<parking::GameManager>();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->playerCar->name(), "Mini");
        // The level builds a complete car from the name. The showroom copy would fail here, since
        // its controller was removed.
        EXPECT_NE(level->playerCar->GetComponent<engine::CarController>(), nullptr);
    }
}

// Play stores index 2, the Coupe. Browsing on to index 4 after the return stores nothing, so
// loading the garage again goes back to the Coupe.
TEST_F(MenuTest, TheCarPlayedIsShownOnReturnAndBrowsingWithoutPlayingIsForgotten) {
    GarageScene g("Menu1", [] { PlayerPrefs::SetInt("Car-Coupe", 1); });
    g.Click("ButtonNext");
    g.Click("ButtonNext");
    g.Click("ButtonPlay");
    g.t.Step();
    ASSERT_EQ(g.t.engine.scenes().activeSceneName(), "V1");
    g.t.Step();
    g.Click("ButtonPause");
    g.Click("ButtonMenuPause");
    g.t.Step();
    ASSERT_EQ(g.t.engine.scenes().activeSceneName(), "Menu1");
    EXPECT_EQ(g.CarShown(), "Coupe");

    g.Click("ButtonNext");
    g.Click("ButtonNext");
    ASSERT_EQ(g.CarShown(), "Pickup");
    ASSERT_TRUE(g.t.engine.scenes().LoadScene("Menu1").ok());
    g.t.Step();
    EXPECT_EQ(g.CarShown(), "Coupe");
}

// --- Panels -------------------------------------------------------------------------------------

TEST_F(MenuTest, TheSwitchesTurnOverTheirSavedValueAndShowIt) {
    struct Case {
        const char* button;
        // Reads the saved setting itself, so the stored value and the sprite shown for it are
        // checked separately.
        std::function<bool()> saved;
    };
    const Case cases[] = {{"ButtonSound", &Menu::IsSound},
                          {"ButtonMusic", &Menu::IsMusic},
                          {"ButtonVibration", &parking::IsVibration}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        GarageScene g;
        g.Click("ButtonSetting");
        EXPECT_TRUE(g.Shown("PanelSetting"));
        EXPECT_EQ(g.CarShown(), "");
        // Nothing is saved yet and the switch counts as on, so the first press turns it off and
        // the second turns it back on.
        g.Click(c.button);
        EXPECT_FALSE(c.saved());
        EXPECT_EQ(SwitchSprite(g, c.button), g.menu().off);
        g.Click(c.button);
        EXPECT_TRUE(c.saved());
        EXPECT_EQ(SwitchSprite(g, c.button), g.menu().on);
        g.Click("ButtonCloseSetting");
        EXPECT_FALSE(g.Shown("PanelSetting"));
        EXPECT_EQ(g.CarShown(), "default");
    }
    // Only 1 is on: a stored 5 shows the switch off.
    GarageScene g("Menu1", [] { PlayerPrefs::SetInt("SOUND", 5); });
    // Music has no stored value in this garage and shows on, so the sprite for sound comes from
    // the stored 5 and not from a general default of off.
    EXPECT_EQ(SwitchSprite(g, "ButtonSound"), g.menu().off);
    EXPECT_EQ(SwitchSprite(g, "ButtonMusic"), g.menu().on);
}

TEST_F(MenuTest, TheShopAndTheSaleOfferHideTheCarWhileTheyShow) {
    struct Case {
        const char* open;
        const char* panel;
        const char* close;
        // The number of offers the panel must hold: four in the shop and one in the sale.
        size_t entries;
    };
    for (const Case c : {Case{"ButtonShop", "PanelShop", "ButtonCloseShop", 4},
                         Case{"ButtonSale", "PanelSaleOff", "ButtonCloseSale", 1}}) {
        SCOPED_TRACE(c.panel);
        GarageScene g;
        g.Click(c.open);
        EXPECT_TRUE(g.Shown(c.panel));
        EXPECT_EQ(g.CarShown(), "");
        const auto entries = g.Find(c.panel)->GetComponentsInChildren<parking::InappbuttonUI>();
        EXPECT_EQ(entries.size(), c.entries);
        // Each offer needs both labels attached and filled in; the pointer is tested first, so a
        // missing label fails the check instead of crashing the test.
        for (const parking::InappbuttonUI* entry : entries) {
            EXPECT_TRUE(entry->coin && !entry->coin->text().empty());
            EXPECT_TRUE(entry->price && !entry->price->text().empty());
        }
        g.Click(c.close);
        EXPECT_FALSE(g.Shown(c.panel));
        EXPECT_EQ(g.CarShown(), "default");
    }
}

// --- Push notifications -------------------------------------------------------------------------

TEST_F(MenuTest, ANotificationThatOpenedTheGameReachesTheGaragesHandlerOnce) {
    // The notification is opened before the garage has loaded, as when a tap on it launches the
    // game, so it has to be held until the garage's handler is there.
    GarageScene g("Menu1", [] {
        platform::push::OneSignal::SimulateOpened(platform::push::OneSignal::SampleNotification());
    });
    BaseMobileAdsSDKManager::loggerEnabled = true;  // the handler logs through the kit's logger
    EXPECT_EQ(platform::push::OneSignal::deliveredCount(), 0) << "not inside the start-up";
    g.t.Step();
    // Loading the garage again starts push again, which would be the moment for a second delivery
    // of the same notification. The count has to stay at 1 through the three steps after it.
    ASSERT_TRUE(g.t.engine.scenes().LoadScene("Menu1").ok());
    g.t.Steps(3);
    EXPECT_EQ(platform::push::OneSignal::deliveredCount(), 1);
    // The handler's line is counted rather than just looked for, because a handler called twice
    // would log it twice.
    int lines = 0;
    for (const std::string& line : log.lines)
        lines += line == "[Error] Google: ========ONESIGNAL HandleNotificationOpened =============";
    EXPECT_EQ(lines, 1);
}

}  // namespace
