// Runs the real `parking` program and reads what it prints.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "Options.h"
#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/Pixels.h"
#include "support/Process.h"
#include "support/TempDir.h"
#include "support/VirtualDisplay.h"

using testing::HasSubstr;

namespace {

using Args = std::vector<std::string>;

// Runs the program with every address of the build settings on a port where nothing listens,
// not the shipped one; `environment` comes after them, so a test's own server wins.
testing_support::ProcessRun RunParking(const Args& args,
                                       const std::vector<std::string>& environment = {}) {
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    std::vector<std::string> env = {
        "PARKING_CONFIG_URL=" + nowhere + "/mobileads/config",
        "PARKING_UPDATE_SERVER=" + nowhere,
        "PARKING_TEST_CONFIG_URL=" + nowhere + "/mobileads/config-test",
        "PARKING_GA_COLLECT_URL=" + nowhere + "/collect",
        "PARKING_GRAPH_URL=" + nowhere,
    };
    env.insert(env.end(), environment.begin(), environment.end());
    return testing_support::RunProcess(PARKING_EXE, args, env);
}

// Where `part` first shows in `text` after `from`; npos when it does not.
size_t FindAfter(const std::string& text, const std::string& part, size_t from) {
    return from == std::string::npos ? std::string::npos : text.find(part, from);
}

Args operator+(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Program, RunsTheGivenNumberOfFramesHeadlessAndQuitsAsTheApplicationDoes) {
    testing_support::TempDir data;
    const testing_support::ProcessRun run =
        RunParking({"--headless", "--unpaced", "--frames", "60", "--data-dir", data.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Error] the first")) << "the game starts in the garage";
    EXPECT_THAT(run.output, HasSubstr("[Info] Quit after 60 frames"));
    EXPECT_TRUE(std::filesystem::exists(data.path() / "parking.log"));
}

TEST(Program, PlaysAnInputScriptAndFailsWhenTheScriptDoes) {
    testing_support::TempDir data;
    data.Write("play.script", "wait-log the first\nwait 0.5\nquit\n");
    data.Write("stuck.script", "timeout 0.2\nwait-log Level won\n");
    const Args dir{"--headless", "--unpaced", "--data-dir", data.path()};

    const testing_support::ProcessRun played =
        RunParking(Args{"--input-script", data.path() / "play.script"} + dir);
    EXPECT_EQ(played.exitCode, 0) << played.output;
    // The garage's line comes while the first scene loads: seen in frame 1, then 0.5 s.
    EXPECT_THAT(played.output, HasSubstr("[Info] Quit after 31 frames"));
    EXPECT_THAT(played.output, HasSubstr("play.script done at 0.516667 s of game time"));

    const testing_support::ProcessRun stuck =
        RunParking(Args{"--input-script", data.path() / "stuck.script"} + dir);
    EXPECT_EQ(stuck.exitCode, 1) << stuck.output;
    EXPECT_THAT(stuck.output,
                HasSubstr("stuck.script line 2: no log line holding \"Level won\" within 0.2 s"));
}

TEST(Program, AScriptSeesTheLinesLoggedWhileTheFirstSceneLoads) {
    testing_support::TempDir data;
    const auto device = testing_support::AssetsDir() / "devices" / "android-phone.json";
    std::filesystem::create_directories(data.path() / "assets" / "devices");
    std::filesystem::copy_file(device, data.path() / "assets" / "devices" / "android-phone.json");
    // A field the scene's panel gets wrong is logged as it loads, before the first frame.
    data.Write("assets/scenes/Hud.json",
               R"({"objects": [{"name": "Panel", "components": [
                   {"type": "RectTransform", "anchorMin": "middle"}]}]})");
    data.Write("load.script", "timeout 0.5\nwait-log should be a list of two numbers\nquit\n");
    const testing_support::ProcessRun run = RunParking(
        {"--headless", "--unpaced", "--data-dir", data.path(), "--assets", data.path() / "assets",
         "--scene", "Hud", "--input-script", data.path() / "load.script"});
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

TEST(Program, AWindowedRunWritesItsLastFrameShowingTheGarageAtTheProfilesAspect) {
    testing_support::VirtualDisplay display(640, 480);
    ASSERT_TRUE(display.ok()) << display.error();
    testing_support::TempDir data;
    const auto shot = data.path() / "out.png";
    const testing_support::ProcessRun run = RunParking(
        {"--frames", "30", "--screenshot", shot.string(), "--data-dir", data.path() / "data"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Info] Quit after 30 frames"));

    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto image = engine::DecodeImage(bytes);
    ASSERT_TRUE(image.ok()) << image.error();
    const engine::Texture2D& t = **image;
    // The portrait phone's 1080 x 2340, scaled to fit the small desktop.
    EXPECT_LT(t.height, 480);
    EXPECT_NEAR(static_cast<double>(t.width) / t.height, 1080.0 / 2340.0, 0.01);
    // The showroom car, the red "default" of a fresh start, in the middle of the picture.
    int red = 0;
    for (int y = t.height * 2 / 5; y < t.height * 3 / 5; ++y) {
        for (int x = t.width / 3; x < t.width * 2 / 3; ++x) {
            const std::uint8_t* p = &t.pixels[(static_cast<size_t>(y) * t.width + x) * 4];
            red += p[0] > 120 && p[0] > 3 * p[1] && p[0] > 3 * p[2] ? 1 : 0;
        }
    }
    EXPECT_GT(red, t.width * t.height / 100) << "no car colour in the middle of the picture";
}

// A level won as a player wins it: the script drives into the bay of level 0 and the saved
// coins and level say so.
TEST(Program, PlaysALevelSceneToAWin) {
    testing_support::TempDir data;
    data.Write("win.script",
               "press throttle\nwait 9.3\nrelease throttle\nhold handbrake 2.5\nwait 0.5\nquit\n");
    const testing_support::ProcessRun run =
        RunParking({"--headless", "--unpaced", "--scene", "V1", "--data-dir", data.path() / "data",
                    "--input-script", data.path() / "win.script"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, testing::Not(HasSubstr("[Error]")));
    const testing_support::ProcessRun dump =
        RunParking({"prefs", "dump", "--data-dir", data.path() / "data"});
    // The win keeps its three stars and opens level 1 (game/LevelRecords.h).
    EXPECT_EQ(dump.output,
              "BEST_STARS_V1\ttext\t3" + std::string(219, '0') +
                  "\nCOIN\tint\t30\nCURENT_LEVEL_CAR\tint\t1\nLEVEL_REACHED\tint\t1\n");
}

// Both level scenes build and draw in a window; what they play is the headless tests' part (a
// window runs on the machine's clock).
TEST(Program, TheLevelScenesRunInAWindow) {
    testing_support::VirtualDisplay display(640, 480);
    ASSERT_TRUE(display.ok()) << display.error();
    for (const char* scene : {"V1", "V2"}) {
        SCOPED_TRACE(scene);
        testing_support::TempDir data;
        const testing_support::ProcessRun run =
            RunParking({"--frames", "20", "--scene", scene, "--data-dir", data.path() / "data"});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // The only error line a level scene writes on its own is the banner rule's (V2).
        EXPECT_THAT(run.output, testing::Not(HasSubstr("[Error] No ")));
    }
}

// The examples of the option table, which --help and the README show, are what the runs print.
TEST(Program, PrintsWhatTheOptionTableGivesAsItsExamples) {
    int examples = 0;
    for (const parking::Option& option : parking::Options()) {
        if (option.example.output.empty()) continue;
        SCOPED_TRACE(option.name);
        ++examples;
        Args args;
        std::istringstream words{std::string(option.example.args)};
        for (std::string word; words >> word;)
            args.push_back(word);
        const testing_support::ProcessRun run = RunParking(args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT("\n" + run.output, HasSubstr("\n" + std::string(option.example.output) + "\n"));
    }
    EXPECT_GT(examples, 0);
}

// The automated driver plays a level from the command line and prints one line; the exit code
// says won or lost. level-proof plays several, a table and the totals.
TEST(Program, TheAutopilotPlaysALevelAndSaysWhetherItWon) {
    const testing_support::ProcessRun won =
        RunParking({"--headless", "--autopilot", "--scene", "V1", "--level", "2"});
    EXPECT_EQ(won.exitCode, 0) << won.output;
    EXPECT_THAT(won.output, testing::ContainsRegex("level 2 V1 won [0-9]+\\.[0-9] s coins 30"));

    // A level whose bay holds a crate cannot be won: the driver says why and stays put.
    testing_support::TempDir content;
    std::filesystem::copy(testing_support::AssetsDir(), content.path(),
                          std::filesystem::copy_options::recursive);
    content.Write("levelsv1/Level_9.json", R"({"name": "Level_9", "children": [
        {"name": "Terrain", "components": [
            {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [60, 1, 60]}]},
        {"name": "Player_Position"},
        {"name": "Area_Finish", "transform": {"position": [0, 0, 12]}, "components": [
            {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0],
             "size": [3.2, 2, 5.6]}]},
        {"name": "Crate", "transform": {"position": [0.5, 0.6, 12]}, "components": [
            {"type": "BoxCollider", "size": [1.2, 1.2, 1.2]}]}]})");
    const Args assets{"--assets", content.path()};
    const testing_support::ProcessRun lost =
        RunParking(Args{"--headless", "--autopilot", "--scene", "V1", "--level", "9"} + assets);
    EXPECT_EQ(lost.exitCode, 1) << lost.output;
    EXPECT_THAT(lost.output,
                testing::ContainsRegex("level 9 V1 lost [0-9.]+ s coins 0 no path: the bay is "
                                       "blocked: \"Crate\" stands in it"));

    const testing_support::ProcessRun proof =
        RunParking(Args{"level-proof", "--scene", "V1", "--levels", "2,9"} + assets);
    EXPECT_EQ(proof.exitCode, 1) << proof.output;
    EXPECT_THAT(proof.output, HasSubstr("level  result  seconds  clearance_m  planning_ms"));
    EXPECT_THAT(proof.output, testing::ContainsRegex("\n +2  won "));
    EXPECT_THAT(proof.output, testing::ContainsRegex("\n +9  lost .* the bay is blocked"));
    EXPECT_THAT(proof.output, HasSubstr("won 1 of 2 (V1)"));
    EXPECT_THAT(proof.output, HasSubstr("lost: level 9 V1 lost"));
    // The table is the output: the levels' log lines stay off it.
    EXPECT_THAT(proof.output, testing::Not(HasSubstr("[Warning]")));
}

TEST(Program, RefusesWhatItCannotRun) {
    testing_support::TempDir data;
    const Args dir{"--data-dir", data.path()};
    data.Write("bad.script", "jump 3\n");
    struct Case {
        Args args;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {Args{"--headless", "--frames", "1", "--scene", "Nowhere"} + dir, 2,
         "Scene 'Nowhere' couldn't be loaded"},
        {Args{"--headless", "--frames", "1", "--device", "toaster"} + dir, 2,
         "no device profile \"toaster\""},
        {{"--bogus"}, 2, "unknown option \"--bogus\""},
        {{"--msaa", "3"}, 2, "--msaa takes 0, 2, 4 or 8 samples, not 3"},
        {Args{"--headless", "--screenshot", "x.png"} + dir, 2,
         "--screenshot, --no-vsync and --timings need a window"},
        {Args{"--headless", "--input-script", data.path() / "none.script"} + dir, 2,
         "no input script file"},
        {Args{"--headless", "--input-script", data.path() / "bad.script"} + dir, 2,
         "bad.script line 1: unknown command \"jump\""},
        // The game drives its default car for a name it has no car of; a proof of that name
        // would be the default car's, so the driver refuses it.
        {{"--headless", "--autopilot", "--scene", "V1", "--level", "2", "--car", "Racer"},
         2,
         "no car \"Racer\" in cars/levelsv1"},
        {{"level-proof", "--scene", "V2", "--levels", "2", "--car", "Racer"},
         2,
         "no car \"Racer\" in cars/levelsv2"},
        {{"--headless", "--autopilot", "--scene", "V1", "--car", "../levelsv1/Level_3"},
         2,
         "--car needs the name of a car, not \"../levelsv1/Level_3\""},
    };
    for (const Case& c : cases) {
        const testing_support::ProcessRun run = RunParking(c.args);
        EXPECT_EQ(run.exitCode, c.code) << testing::PrintToString(c.args);
        EXPECT_THAT(run.output, HasSubstr(c.message)) << testing::PrintToString(c.args);
    }
}

TEST(Program, PrefsDumpPrintsEverySavedKeySortedAndChangesNothing) {
    testing_support::TempDir data;
    const auto file = data.path() / "prefs.sqlite";
    {
        auto store = engine::PrefsStore::Open(file);
        ASSERT_TRUE(store->SetInt("COIN", 100000).ok());
        ASSERT_TRUE(store->SetString("BANNER_POSITION", "0").ok());
        ASSERT_TRUE(store->SetString("Car-Jeep", "1").ok());
        ASSERT_TRUE(store->SetInt("CurrentIndexCar", 2).ok());
    }
    const auto before = std::filesystem::last_write_time(file);
    const testing_support::ProcessRun run =
        RunParking({"prefs", "dump", "--data-dir", data.path()});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output,
              "BANNER_POSITION\ttext\t0\n"
              "COIN\tint\t100000\n"
              "Car-Jeep\ttext\t1\n"
              "CurrentIndexCar\tint\t2\n");
    EXPECT_EQ(std::filesystem::last_write_time(file), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path()), {}), 1)
        << "the dump made files next to the store";

    testing_support::TempDir bad;
    bad.Write("prefs.sqlite", "not a database");
    const testing_support::ProcessRun broken =
        RunParking({"prefs", "dump", "--data-dir", bad.path()});
    EXPECT_EQ(broken.exitCode, 1);
    EXPECT_THAT(broken.output, HasSubstr("cannot read the preferences"));
    EXPECT_FALSE(std::filesystem::exists(bad.path() / "parking.log"));  // nothing made or moved
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(bad.path()), {}), 1);
}

// The whole game as a player plays it from a fresh data folder: the garage starts the kit against
// a configuration server (which turns the kit's log on), the default car wins level 0, an
// interstitial from a simulated network shows and closes, then the win panel's next level, the
// pause panel's way back to the garage; then the next start of the program on the same folder.
constexpr const char* kWholeGame =
    R"(# unpaced frames fly by: room for the configuration's answer on a loaded machine
timeout 300
wait-log InitSDK Callback done
timeout 20
# a moment in the garage, in which the networks fill their first ads
wait 2
click ButtonPlay
wait 0.5
press throttle
wait 9.3
release throttle
hold handbrake 2.5
wait-log Inter Ads Close callback True
click ButtonNextLevel
wait 0.5
click ButtonPause
click ButtonMenuPause
wait-log Played 1
quit
)";

TEST(Program, PlaysTheWholeGameFromAFreshDataFolderOnEachProfileAndKeepsItsProgress) {
    struct Case {
        const char* device;
        const char* query;  // the configuration request's, before "r="
    };
    const Case cases[] = {
        {"android-phone", "p=1&i=com.brisk.carparking&t=11&v=57&r="},
        {"ios-phone", "p=1&i=com.brisk.carparking.ios&t=8&v=1.5.7&r="},
        {"linux-player", "p=1&i=com.brisk.carparking&t=13&v=1.5.7&r="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device);
        testing_support::TempDir data;
        data.Write("game.script", kWholeGame);
        data.Write("again.script", "wait-log Played 1\nquit\n");
        testing_support::LoopbackServer server;
        server.Route("/mobileads/config", testing_support::Reply::Text("DEBUG=true\n"));
        const std::vector<std::string> environment = {"PARKING_CONFIG_URL=" +
                                                      server.Url("/mobileads/config")};
        const Args game{"--headless", "--unpaced",  "--device",
                        c.device,     "--data-dir", data.path() / "data"};

        const testing_support::ProcessRun run =
            RunParking(game + Args{"--input-script", data.path() / "game.script"}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        // In this order: the first start, the kit started, an interstitial handed to a network,
        // its close, the garage again.
        size_t at = FindAfter(run.output, "[Error] the first", 0);
        at = FindAfter(run.output, "AdsSDK Inited", at);
        at = FindAfter(run.output, "Google: AdsManager Interstitial loaded from ", at);
        at = FindAfter(run.output, "======== Inter Ads Close callback True=============", at);
        at = FindAfter(run.output, "[Error] Played 1", at);
        EXPECT_NE(at, std::string::npos) << run.output;
        const auto requests = server.RequestsTo("/mobileads/config");
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].query.rfind(c.query, 0), 0u) << requests[0].query;

        const testing_support::ProcessRun again =
            RunParking(game + Args{"--input-script", data.path() / "again.script"}, environment);
        ASSERT_EQ(again.exitCode, 0) << again.output;
        EXPECT_THAT(again.output, HasSubstr("[Error] Played 1"));
        EXPECT_THAT(again.output, testing::Not(HasSubstr("[Error] the first")));
        ASSERT_EQ(server.RequestsTo("/mobileads/config").size(), 2u);
        const testing_support::ProcessRun dump =
            RunParking({"prefs", "dump", "--data-dir", data.path() / "data"});
        EXPECT_THAT(dump.output, HasSubstr("COIN\tint\t30\n"));
        EXPECT_THAT(dump.output, HasSubstr("CURENT_LEVEL_CAR\tint\t1\n"));
        EXPECT_THAT(dump.output, HasSubstr("PLAYED\ttext\t2\n"));
    }
}

// Without a configuration the kit's log stays off: the script waits on the game itself. The
// next-level button can be clicked only once the win panel shows, after the interstitial. The
// shipped settings include AdMob, whose SDK answers on a thread of its own; unpaced frames still
// hear of its events at the same frame every run, so a second run from a fresh folder ends at the
// same frame.
TEST(Program, PlaysTheWholeGameWithTheConfigurationServerDown) {
    testing_support::TempDir data;
    data.Write("game.script",
               "timeout 20\nwait 3\nclick ButtonPlay\nwait 0.5\npress throttle\nwait 9.3\n"
               "release throttle\nhold handbrake 2.5\nclick ButtonNextLevel\nwait 0.5\n"
               "click ButtonPause\nclick ButtonMenuPause\nwait-log Played 1\nquit\n");
    const std::string down =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort()) + "/config";
    std::vector<std::string> ends;
    for (const char* folder : {"data", "again"}) {
        SCOPED_TRACE(folder);
        const testing_support::ProcessRun run =
            RunParking({"--headless", "--unpaced", "--data-dir", data.path() / folder,
                        "--input-script", data.path() / "game.script"},
                       {"PARKING_CONFIG_URL=" + down});
        ASSERT_EQ(run.exitCode, 0) << run.output;
        EXPECT_THAT(run.output, HasSubstr("Couldn't connect to server"));
        EXPECT_THAT(run.output, HasSubstr("AdmobInter Close event received"))
            << "AdMob served the interstitial";
        const size_t at = run.output.find("[Info] Quit after ");
        ASSERT_NE(at, std::string::npos) << run.output;
        ends.push_back(run.output.substr(at, run.output.find('\n', at) - at));
        const testing_support::ProcessRun dump =
            RunParking({"prefs", "dump", "--data-dir", data.path() / folder});
        EXPECT_THAT(dump.output, HasSubstr("COIN\tint\t30\n"));
        EXPECT_THAT(dump.output, HasSubstr("PLAYED\ttext\t1\n"));
    }
    EXPECT_EQ(ends[0], ends[1]);
}

// --notification-opened: the notification waits for the garage to start push notifications and
// is handed to its handler once. (The handler writes through the kit's log, which is still off
// in the first frames of a run; the garage tests read its line.)
TEST(Program, AnOpenedNotificationReachesTheGarageOnceItHasStartedPushNotifications) {
    testing_support::TempDir data;
    data.Write("wait.script", "timeout 2\nwait-log handed to the app\nwait 1\nquit\n");
    const Args args{"--headless",         "--unpaced",      "--data-dir",
                    data.path() / "data", "--input-script", data.path() / "wait.script"};

    const testing_support::ProcessRun opened = RunParking(args + Args{"--notification-opened"});
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    const std::string handed =
        "[Info] OneSignal: notification \"sample-0001\": Opened, handed to the app";
    const size_t at = FindAfter(opened.output, handed, opened.output.find("[Error] the first"));
    EXPECT_NE(at, std::string::npos) << opened.output;
    EXPECT_EQ(FindAfter(opened.output, handed, at + 1), std::string::npos) << "handed over once";

    const testing_support::ProcessRun plain = RunParking(args);
    EXPECT_EQ(plain.exitCode, 1) << "no notification, so the script's wait runs out";
    EXPECT_THAT(plain.output, testing::Not(HasSubstr("OneSignal: notification")));
}

// The ads test screen from the command line, as a person integrating the kit runs it: the test
// configuration turns the kit's log on, each request's callback lines follow its button, and
// the quit button ends the run long before its frames run out, with the analytics client's end
// event sent on the way out.
TEST(Program, TheAdsTestScreenServesEachRequestAndItsQuitButtonEndsTheRun) {
    testing_support::TempDir data;
    data.Write("ads.script",
               // unpaced frames fly by: room for the configuration's answer on a loaded machine
               "timeout 300\n"
               "wait-log InitSDK Callback done\n"
               "timeout 20\n"
               "wait 3\n"  // the networks load their first ads
               "click ButtonShowInter\n"
               "wait-log Inter Ads Close callback True\n"
               "wait 1.5\n"
               "click ButtonNextInter\n"
               "wait-log Inter Ads Close callback True\n"
               "click ButtonNextReward\n"
               "wait-log Reward Ads Close callback: True\n"
               "click ButtonShowReward\n"
               "wait-log Reward Ads Close callback True\n"
               "click ButtonShowBanner\n"
               "click ButtonNextBanner\n"
               "click ButtonHideBanner\n"
               "click ButtonQuit\n");
    testing_support::LoopbackServer server;
    server.Route("/config", testing_support::Reply::Text("DEBUG=true\n"));
    server.Route("/collect", testing_support::Reply::Text(""));
    const testing_support::ProcessRun run = RunParking(
        {"--headless", "--unpaced", "--scene", "AdsTest", "--frames", "100000", "--data-dir",
         data.path() / "data", "--input-script", data.path() / "ads.script"},
        {"PARKING_TEST_CONFIG_URL=" + server.Url("/config"),
         "PARKING_GA_COLLECT_URL=" + server.Url("/collect")});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    size_t at =
        FindAfter(run.output, "[Error] Google: ========InitSDK Callback done=============", 0);
    at = FindAfter(run.output,
                   "[Error] Google: ======== Inter Ads Close callback True=============", at);
    at = FindAfter(run.output,
                   "[Error] Google: ======== Inter Ads Close callback True=============", at + 1);
    at = FindAfter(run.output, "[Error] Google: ======== Reward Ads success: True  |type ", at);
    at = FindAfter(run.output,
                   "[Error] Google: ======== Reward Ads Close callback: True=============", at);
    at = FindAfter(run.output,
                   "[Error] Google: ======== Reward Ads Close callback True=============", at);
    EXPECT_NE(at, std::string::npos) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Info] Quit after "));
    EXPECT_THAT(run.output, testing::Not(HasSubstr("Quit after 100000 frames")));
    EXPECT_EQ(server.RequestsTo("/config").size(), 1u);
    const auto hits = server.RequestsTo("/collect");
    ASSERT_GE(hits.size(), 2u);
    EXPECT_THAT(hits.front().body, HasSubstr("tid=UA-000000000-1"));
    // The quit's two hits travel side by side and may arrive in either order.
    EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const auto& hit) {
        return hit.body.find("sc=end") != std::string::npos;
    })) << "no end event";
}

TEST(Program, TheAdsTestScreenShowsItsButtonsAndTheSourcePanelInAWindow) {
    testing_support::VirtualDisplay display(640, 480);
    ASSERT_TRUE(display.ok()) << display.error();
    testing_support::TempDir data;
    const auto shot = data.path() / "ads.png";
    const testing_support::ProcessRun run =
        RunParking({"--frames", "30", "--scene", "AdsTest", "--screenshot", shot.string(),
                    "--data-dir", data.path() / "data"});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(shot, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    auto image = engine::DecodeImage(bytes);
    ASSERT_TRUE(image.ok()) << image.error();
    const engine::Texture2D& t = **image;
    using testing_support::Rgb;
    // The screen's layout is 1080 x 1920 units, fitted whole and centred from the top: the
    // phone's 1080 x 2340 keeps one unit a pixel before the picture is scaled to the desktop.
    const double unit = t.width / 1080.0;
    auto area = [&](double x, double yFromTop, double w, double h) {
        return engine::Rect(static_cast<float>(x * unit),
                            static_cast<float>(t.height - (yFromTop + h) * unit),
                            static_cast<float>(w * unit), static_cast<float>(h * unit));
    };
    auto near = [](Rgb want) {
        return [want](Rgb c) {
            return std::abs(c.r - want.r) < 30 && std::abs(c.g - want.g) < 30 &&
                   std::abs(c.b - want.b) < 30;
        };
    };
    // The buttons, two columns of four rows: banner blue, interstitial orange, video green and
    // the red quit, each mostly its colour around its white label.
    struct Button {
        const char* name;
        double x, yFromTop;
        Rgb colour;
    };
    const Rgb blue{46, 107, 199}, orange{230, 133, 31}, green{51, 158, 82}, red{184, 51, 51};
    for (const Button& b :
         {Button{"SHOW BANNER", 35, 280, blue}, Button{"NEXT BANNER", 545, 280, blue},
          Button{"HIDE BANNER", 35, 420, blue}, Button{"SHOW INTER", 545, 420, orange},
          Button{"NEXT INTER", 35, 560, orange}, Button{"SHOW REWARD", 545, 560, green},
          Button{"NEXT REWARD", 35, 700, green}, Button{"QUIT", 545, 700, red}}) {
        EXPECT_GT(testing_support::Share(t, area(b.x, b.yFromTop, 490, 120), near(b.colour)), 0.6)
            << b.name;
    }
    // The source panel: a dark table whose rows below the header carry the networks' names.
    auto light = [](Rgb c) { return c.r > 170 && c.g > 170 && c.b > 170; };
    const double rows = testing_support::Share(t, area(60, 900, 300, 300), light);
    EXPECT_GT(rows, 0.03) << "no network names under the table's header";
    EXPECT_GT(testing_support::Share(t, area(60, 900, 960, 360), near({26, 31, 41})), 0.5)
        << "no panel under the table";
}

}  // namespace
