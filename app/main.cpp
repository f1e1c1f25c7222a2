// parking: the game. See --help for the options.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "BuildSettings.h"
#include "CommandLine.h"
#include "Scenes.h"
#include "ads/core/StorePref.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/InputScript.h"
#include "engine/Log.h"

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

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    auto cl = parking::ParseCommandLine(args);
    if (!cl) {
        std::fprintf(stderr, "parking: %s\n%s", cl.error().c_str(), parking::UsageText());
        return 2;
    }
    if (cl->help) {
        std::fputs(parking::UsageText(), stdout);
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

    const std::filesystem::path dataDir =
        cl->dataDir ? std::filesystem::path(*cl->dataDir) : engine::DefaultDataDir();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec)
        return Fail("cannot create the data folder " + dataDir.string() + ": " + ec.message(), 1);
    if (!engine::Log::SetFile(dataDir / "parking.log")) {
        engine::Log::Warning("cannot write the log file in " + dataDir.string());
    }

    if (!cl->headless) {
        engine::Log::Warning("this build has no window yet; running headless");
    }
    std::optional<engine::InputScript> script;
    if (cl->inputScript) {
        auto loaded = engine::LoadInputScript(*cl->inputScript);
        if (!loaded) return Fail(loaded.error(), 2);
        script = std::move(loaded).value();
    }

    const parking::BuildSettings settings = parking::BuildSettings::Load(assets);
    MobileAdsSDK::StorePref::GD_SERVER = settings.updateServer;

    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    options.device = std::move(device).value();
    options.clock = clock;
    options.headless = true;
    engine::Engine game(std::move(options));
    parking::RegisterComponents(game.components());
    parking::RegisterScenes(game.scenes());

    // The script listens to the log before the first scene loads, so a wait-log sees what the
    // scene's objects say as they wake.
    std::unique_ptr<engine::InputScriptRunner> scriptRunner;
    if (script) {
        scriptRunner = std::make_unique<engine::InputScriptRunner>(game, std::move(*script));
        scriptRunner->SetQuitOnFailure(true);
    }

    const std::string first = cl->scene ? *cl->scene : parking::kFirstScene;
    if (engine::Status s = game.LoadFirstScene(first); !s) return Fail(s.error(), 2);

    engine::HeadlessRunner runner(game, clock);
    runner.Run(cl->frames, !cl->unpaced);
    return scriptRunner && scriptRunner->failed() ? 1 : 0;
}
