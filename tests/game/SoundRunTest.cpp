// The game's sound as whole runs of the program write it (--audio-out): the WAV of a headless
// run on the game clock, measured. Each test is one short run.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "engine/Wav.h"
#include "game/SoundBank.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/SoundAnalysis.h"
#include "support/TempDir.h"

namespace {

using testing::HasSubstr;
using testing::Not;
using testing_support::Rms;

struct Switches {
    int sound = 1;
    int music = 1;
    int vibration = 1;
};

struct GameRun {
    testing_support::ProcessRun process;
    engine::WavData wav;
};

// Runs the game headless and unpaced with `script` from `scene` (a level scene starts on level
// 0), the switches saved beforehand, every outside address on a port where nothing listens.
GameRun PlayScript(const testing_support::TempDir& dir, const std::string& scene,
                   const std::string& script, Switches switches) {
    {
        auto store = engine::PrefsStore::Open(dir.path() / "prefs.sqlite");
        EXPECT_TRUE(store->SetInt("SOUND", switches.sound));
        EXPECT_TRUE(store->SetInt("MUSIC", switches.music));
        EXPECT_TRUE(store->SetInt("VIBRATION", switches.vibration));
    }
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    const std::vector<std::string> env = {
        "PARKING_CONFIG_URL=" + nowhere + "/mobileads/config",
        "PARKING_UPDATE_SERVER=" + nowhere,
        "PARKING_GA_COLLECT_URL=" + nowhere + "/collect",
        "PARKING_GRAPH_URL=" + nowhere,
    };
    const auto scriptFile = dir.path() / "run.script";
    dir.Write("run.script", script);
    const auto wavFile = dir.path() / "run.wav";
    std::vector<std::string> args = {
        "--headless",     "--unpaced",         "--scene",     scene,
        "--data-dir",     dir.path().string(), "--audio-out", wavFile.string(),
        "--input-script", scriptFile.string()};
    if (scene == "V1") {
        args.push_back("--level");
        args.push_back("0");
    }
    GameRun run{testing_support::RunProcess(PARKING_EXE, args, env), {}};
    EXPECT_EQ(run.process.exitCode, 0) << run.process.output;
    auto wav = engine::ReadWav(wavFile);
    EXPECT_TRUE(wav) << wav.error();
    if (wav) run.wav = std::move(wav).value();
    return run;
}

// The number that follows the first `text` in the output ("paused at " 8.37), or -1.
double SecondsIn(const std::string& output, const std::string& text) {
    const size_t line = output.find(text);
    if (line == std::string::npos) return -1.0;
    return std::stod(output.substr(line + text.size()));
}

// Level 0 straight ahead. The throttle with Shift drives the whole creep speed (20 km/h), the
// engine's note rising until 1.4 s; let go of Shift at 2 s, the throttle held at the pedal's
// foot, the car slows towards 6 km/h as it rolls past the bay and nears the wall, slow enough
// for the sensors (the first beep at about 4.4 s), and touches the wall at about 5.6 s.
constexpr char kCreepToTheWall[] =
    "press LeftShift\npress throttle\nwait 2\nrelease LeftShift\n"
    "wait 4\nquit\n";
// The throttle with Shift held: the car cruises at 20 km/h from 1.4 s and hits the wall at
// about four seconds.
constexpr char kHitTheWall[] = "press LeftShift\npress throttle\nwait 5\nquit\n";

TEST(SoundRun, TheEngineNoteRisesWithTheSpeedAndTheSensorsBeepFasterNearingTheWall) {
    testing_support::TempDir dir;
    const GameRun run = PlayScript(dir, "V1", kCreepToTheWall, {.music = 0});
    ASSERT_GT(run.wav.samples.size(), 48000u * 5);
    EXPECT_EQ(run.wav.sampleRate, 48000);

    const double idle = testing_support::PitchHz(run.wav, 0.1, 0.3, 30, 400);
    const double early = testing_support::PitchHz(run.wav, 0.5, 0.7, 30, 400);
    const double late = testing_support::PitchHz(run.wav, 1.3, 1.5, 30, 400);
    EXPECT_GT(idle, 50.0);
    EXPECT_GT(early, idle);
    EXPECT_GT(late, early * 1.2) << "idle " << idle << " Hz, early " << early << " Hz";

    const std::vector<double> beeps =
        testing_support::ToneOnsets(run.wav, parking::kSensorToneHz, 0.05);
    ASSERT_GE(beeps.size(), 4u) << "beeps: " << testing::PrintToString(beeps);
    std::vector<double> gaps;
    for (size_t i = 1; i < beeps.size(); ++i)
        gaps.push_back(beeps[i] - beeps[i - 1]);
    EXPECT_TRUE(std::is_sorted(gaps.rbegin(), gaps.rend())) << testing::PrintToString(gaps);
    EXPECT_LT(gaps.back(), gaps.front() / 2) << testing::PrintToString(gaps);
    EXPECT_GT(beeps.front(), 1.5) << "the sensors are silent while the wall is far";
}

TEST(SoundRun, ACrashThudsWellAboveTheEngineAndVibrates) {
    testing_support::TempDir dir;
    const GameRun run = PlayScript(dir, "V1", kHitTheWall, {.music = 0});
    // The engine's note cruising at the speed the car hits the wall with, before the sensors.
    const double engine = Rms(run.wav, 2.0, 3.5);
    const double crash = testing_support::PeakRms(run.wav, 3.5, 4.5, 0.02);
    EXPECT_GT(engine, 0.02);
    EXPECT_GT(crash, 3 * engine) << "engine " << engine << ", crash " << crash;
    EXPECT_THAT(run.process.output, HasSubstr("[Info] vibrator: vibrate 120 ms"));
}

TEST(SoundRun, SoundAndVibrationOffGiveSilenceAndNoPulseWhileTheMusicPlays) {
    testing_support::TempDir dir;
    const GameRun withMusic = PlayScript(dir, "V1", kHitTheWall, {.sound = 0, .vibration = 0});
    // Only the music: an even loudness, no thud, no beep.
    const double music = Rms(withMusic.wav, 0.5, 4.5);
    EXPECT_GT(music, 0.02);
    EXPECT_LT(testing_support::PeakRms(withMusic.wav, 3.5, 4.5, 0.02), 3 * music);
    EXPECT_THAT(testing_support::ToneOnsets(withMusic.wav, parking::kSensorToneHz, 0.05),
                testing::IsEmpty());
    EXPECT_THAT(withMusic.process.output, Not(HasSubstr("vibrator:")));

    testing_support::TempDir quiet;
    const GameRun none = PlayScript(quiet, "V1", kHitTheWall, {.sound = 0, .music = 0});
    ASSERT_GT(none.wav.samples.size(), 48000u * 5);
    EXPECT_TRUE(testing_support::Silent(none.wav, 0.0, 5.0));
    EXPECT_THAT(none.process.output, HasSubstr("[Info] vibrator: vibrate 120 ms"));
}

TEST(SoundRun, TheMusicSwitchSilencesTheGaragesMusicAtOnce) {
    testing_support::TempDir dir;
    const GameRun run = PlayScript(dir, "Menu1",
                                   "wait 2\nclick ButtonSetting\nwait 0.5\n"
                                   "click ButtonMusic\nwait 1.5\nquit\n",
                                   {});
    EXPECT_GT(Rms(run.wav, 1.5, 2.0), 0.02) << "the garage's music";
    const double end = static_cast<double>(run.wav.samples.size()) / run.wav.sampleRate;
    EXPECT_TRUE(testing_support::Silent(run.wav, end - 1.2, end));
}

TEST(SoundRun, AnInterstitialIsSilentFromItsShowToItsCloseAndParkingVibrates) {
    testing_support::TempDir dir;
    const GameRun run = PlayScript(dir, "Menu1",
                                   "wait 2\nclick ButtonPlay\nwait 1\n"
                                   // 20 km/h to the bay, then the handbrake stops the car in it.
                                   "press LeftShift\npress throttle\nwait 3.3\n"
                                   "release throttle\nrelease LeftShift\nhold handbrake 1.5\n"
                                   "wait-log audio: resumed\nwait 1\nquit\n",
                                   {});
    const double shown = SecondsIn(run.process.output, "audio: paused at ");
    const double closed = SecondsIn(run.process.output, "audio: resumed at ");
    ASSERT_GT(shown, 0) << run.process.output;
    ASSERT_GT(closed, shown + 1.0);
    EXPECT_GT(Rms(run.wav, shown - 0.5, shown), 0.02) << "the level before the ad";
    // The log gives the times to a hundredth of a second.
    EXPECT_TRUE(testing_support::Silent(run.wav, shown + 0.02, closed - 0.01));
    EXPECT_GT(Rms(run.wav, closed + 0.1, closed + 0.6), 0.02) << "the level after the ad";
    EXPECT_THAT(run.process.output, HasSubstr("[Info] vibrator: vibrate 60 ms"));
}

}  // namespace
