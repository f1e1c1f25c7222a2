// parking: the game. See --help for the options.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "AutopilotRun.h"
#include "BuildSettings.h"
#include "CommandLine.h"
#include "OptionsText.h"
#include "Scenes.h"
#include "ads/core/KitConfig.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/InputScript.h"
#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/WebRequest.h"
#include "engine/Window.h"
#include "engine/ui/UiSystem.h"
#include "game/GameManager.h"
#include "game/StaticVariables.h"
#include "platform/push/OneSignal.h"

namespace {

int Fail(const std::string& message, int code) {
    engine::Log::Error(message);
    return code;
}

// `parking prefs dump`: reads a copy of the store, so nothing saved is changed or moved.
int DumpPrefs(const std::filesystem::path& dataDir) {
    const std::filesystem::path file = dataDir / "prefs.sqlite";
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::fprintf(stderr, "parking: no saved preferences in %s\n", dataDir.c_str());
        return 0;
    }
    auto store = engine::PrefsStore::ReadCopy(file);
    if (!store) return Fail("cannot read the preferences: " + store.error(), 1);
    const std::string dump = parking::FormatPrefsDump((*store)->Snapshot());
    std::fwrite(dump.data(), 1, dump.size(), stdout);
    return 0;
}

// `--timings`: what the start-up and frame figures of bench/window.sh read.
void PrintTimings(double startupSeconds, const engine::Window& window) {
    std::vector<double> frames = window.frameSeconds();
    double median = 0.0;
    if (frames.size() > 1) {
        frames.erase(frames.begin());  // the first counts the start-up
        std::nth_element(frames.begin(), frames.begin() + frames.size() / 2, frames.end());
        median = frames[frames.size() / 2];
    }
    std::printf("timings: first frame %.1f ms after start, median frame %.3f ms over %zu frames\n",
                startupSeconds * 1000.0, median * 1000.0, frames.size());
    std::printf("timings: the last frame drew %d world draws and %d shadow-pass draws\n",
                window.worldDrawCount(), window.shadowDrawCount());
}

// `--autopilot` and `level-proof`: levels played by the automated driver, each in an engine of
// its own, with nothing saved unless a data folder is given.
int DriveLevels(const parking::CommandLine& cl, const std::filesystem::path& assets) {
    parking::LevelRunOptions run;
    run.assetsDir = assets;
    run.device = cl.device;
    run.scene = *cl.scene;
    run.car = cl.car;
    run.level = cl.level;
    if (cl.dataDir) {
        std::error_code ec;
        std::filesystem::create_directories(*cl.dataDir, ec);
        if (ec)
            return Fail("cannot create the data folder " + *cl.dataDir + ": " + ec.message(), 1);
        run.dataDir = *cl.dataDir;
        if (!engine::Log::SetFile(*run.dataDir / "parking.log")) {
            engine::Log::Warning("cannot write the log file in " + *cl.dataDir);
        }
    }
    if (cl.command == parking::Command::LevelProof) {
        // The table is the output; each level's log lines would bury it.
        engine::Log::SetStderr(false);
        auto results = parking::RunLevelProof(run, parking::ProofLevels(cl), stdout);
        engine::Log::SetStderr(true);
        if (!results) return Fail(results.error(), 2);
        return std::all_of(results->begin(), results->end(), [](const auto& r) { return r.won; })
                   ? 0
                   : 1;
    }
    auto result = parking::RunLevel(run);
    if (!result) return Fail(result.error(), 2);
    std::printf("%s\n", parking::ResultLine(*result).c_str());
    return result->won ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = std::chrono::steady_clock::now();
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto cl = parking::ParseCommandLine(args);
    if (!cl) {
        std::fprintf(stderr, "parking: %s\n%s", cl.error().c_str(), parking::UsageText().c_str());
        return 2;
    }
    if (cl->help) {
        std::fputs(parking::UsageText().c_str(), stdout);
        return 0;
    }

    if (cl->command == parking::Command::PrefsDump) {
        return DumpPrefs(cl->dataDir ? std::filesystem::path(*cl->dataDir)
                                     : engine::DefaultDataDir());
    }

    const std::filesystem::path assets =
        cl->assetsDir ? std::filesystem::path(*cl->assetsDir) : engine::DefaultAssetsDir();
    auto device = engine::DeviceProfile::Load(assets, cl->device);
    if (!device) return Fail(device.error(), 2);
    if (cl->autopilot || cl->command == parking::Command::LevelProof) {
        MobileAdsSDK::Configure(parking::BuildSettings::Load(assets).AdKit());
        return DriveLevels(*cl, assets);
    }

    const std::filesystem::path dataDir =
        cl->dataDir ? std::filesystem::path(*cl->dataDir) : engine::DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        return Fail("cannot create the data folder " + dataDir.string() + ": " + ec.message(), 1);
    if (!engine::Log::SetFile(dataDir / "parking.log")) {
        engine::Log::Warning("cannot write the log file in " + dataDir.string());
    }

    std::optional<engine::InputScript> script;
    if (cl->inputScript) {
        auto loaded = engine::LoadInputScript(*cl->inputScript);
        if (!loaded) return Fail(loaded.error(), 2);
        script = std::move(loaded).value();
    }

    const parking::BuildSettings settings = parking::BuildSettings::Load(assets);

    // Headless frames move a clock of their own by one frame each; a window runs on real time.
    std::shared_ptr<engine::ManualClock> clock;
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    options.device = std::move(device).value();
    if (cl->headless) {
        clock = std::make_shared<engine::ManualClock>();
        options.clock = clock;
    }
    options.headless = cl->headless;
    engine::Engine game(std::move(options));
    engine::AddPhysics(game);
    // A headless run opens no audio device; --audio-out writes the mix instead of playing it.
    engine::AudioOptions audio;
    if (cl->audioOut) {
        audio.outFile = *cl->audioOut;
    } else {
        audio.device = !cl->headless;
    }
    engine::AddAudio(game, std::move(audio));
    parking::SetUpGame(game, settings);
    // Like a notification that launched the app: it waits for the garage to start the service.
    if (cl->notificationOpened) {
        platform::push::OneSignal::SimulateOpened(platform::push::OneSignal::SampleNotification());
    }
    if (cl->level) parking::StaticVariables::SetCurrentLevel(*cl->level);
    if (cl->car) parking::GameManager::carName = *cl->car;

    // The window comes before the first scene, so the scene wakes on the real screen size.
    std::unique_ptr<engine::Window> window;
    const double beforeWindow =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - processStart).count();
    if (!cl->headless) {
        if (cl->noVsync) game.application().SetVSyncCount(0);
        engine::WindowOptions windowOptions;
        windowOptions.multisamples = cl->msaa;
        windowOptions.postAntiAliasing = cl->fxaa;
        auto opened = engine::Window::Open(game, windowOptions);
        if (!opened) return Fail(opened.error(), 1);
        window = std::move(opened).value();
        if (cl->screenshot) window->SetScreenshotOnQuit(*cl->screenshot);
    }

    // The script listens to the log before the first scene loads, so a wait-log sees what the
    // scene's objects say as they wake.
    std::unique_ptr<engine::InputScriptRunner> scriptRunner;
    if (script) {
        scriptRunner = std::make_unique<engine::InputScriptRunner>(game, std::move(*script));
        scriptRunner->SetQuitOnFailure(true);
    }

    const std::string first = cl->scene ? *cl->scene : parking::kFirstScene;
    if (engine::Status s = game.LoadFirstScene(first); !s) return Fail(s.error(), 2);

    if (window) {
        window->Run(cl->frames, cl->noVsync);
        if (cl->timings) PrintTimings(beforeWindow + window->secondsToFirstFrame(), *window);
        if (!window->screenshotStatus()) return 1;
    } else {
        engine::HeadlessRunner runner(game, clock);
        runner.Run(cl->frames, !cl->unpaced);
    }
    // What was posted at the quit (the analytics end event) gets a moment to leave before the
    // engine ends the requests still in flight. No frame will read their answers, so the wait
    // ends as soon as no transfer is left on the wire.
    const auto drainUntil = std::chrono::steady_clock::now() + std::chrono::seconds(1);
    while (game.web().transfers() > 0 && std::chrono::steady_clock::now() < drainUntil) {
        game.web().WaitForActivity(std::chrono::milliseconds(20));
        game.web().BeginFrame();
    }
    return scriptRunner && scriptRunner->failed() ? 1 : 0;
}
