// ad_kit_sample: the ad-mediation kit and the analytics kit in a program of their own, built
// against the installed ParkingKits package. It
//
//   1. starts the ad kit offline: its configuration endpoint does not answer, so the kit starts
//      from the shipped settings asset and says so in its callback (false);
//   2. waits for the simulated networks to load, then shows an interstitial and a rewarded
//      video, printing every callback as it comes;
//   3. reports every ad outcome to the analytics kit's measurement-protocol client, which posts
//      the hits to a collector on loopback that this program runs itself.
//
// It exits 0 when all of that happened as the kits promise, 1 otherwise. Everything runs on the
// engine's frames: game time moves one frame per step, as fast as the frames run, so the
// simulated networks' seconds of latency and ad time pass at once, while the web requests and
// the SDKs' own threads take the time they take.
//
//     ad_kit_sample [--data-dir DIR]    (without a data folder the preferences stay in memory)
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "ads/core/BaseMobileAdsSDKManager.h"
#include "ads/core/IAnalyticListener.h"
#include "ads/core/KitConfig.h"
#include "ads/networks/DefaultAds.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "analytics/AnalyticsConfig.h"
#include "analytics/GoogleAnalytics.h"
#include "engine/Engine.h"
#include "engine/HeadlessRunner.h"
#include "engine/WebRequest.h"
#include "platform/admob/MobileAds.h"

namespace {

const char* Bool(bool value) {
    return value ? "True" : "False";
}

// The analytics service's collection endpoint, on loopback: it keeps every hit's form body.
class Collector {
  public:
    Collector() {
        server_.set_tcp_nodelay(true);
        server_.Post("/collect", [this](const httplib::Request& req, httplib::Response& res) {
            {
                std::lock_guard lock(mutex_);
                bodies_.push_back(req.body);
            }
            res.set_content("", "image/gif");
        });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // A stop before the thread listens would be lost, and the join would wait forever.
        while (!server_.is_running())
            std::this_thread::yield();
    }
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    ~Collector() {
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    [[nodiscard]] std::vector<std::string> bodies() const {
        std::lock_guard lock(mutex_);
        return bodies_;
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> bodies_;
};

// A loopback address where nothing answers: a port held bound, never listening, for as long as
// this lives, so every connection to it is refused at once.
class DeadEndpoint {
  public:
    DeadEndpoint() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof addr;
        if (fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &length) == 0)
            port_ = ntohs(addr.sin_port);
    }
    DeadEndpoint(const DeadEndpoint&) = delete;
    DeadEndpoint& operator=(const DeadEndpoint&) = delete;
    ~DeadEndpoint() {
        if (fd_ >= 0) close(fd_);
    }
    [[nodiscard]] std::string Url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }

  private:
    int fd_;
    int port_ = 9;  // discard: nothing listens there either, should the bind have failed
};

// One form field of a hit, decoded ('+' is a blank, %XX a byte); empty when absent.
std::string Field(std::string_view body, std::string_view name) {
    for (std::size_t start = 0; start <= body.size();) {
        const std::size_t end = std::min(body.find('&', start), body.size());
        const std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos || pair.substr(0, eq) != name) continue;
        std::string value;
        for (std::size_t i = eq + 1; i < pair.size(); ++i) {
            if (pair[i] == '+') {
                value += ' ';
            } else if (unsigned byte = 0;
                       pair[i] == '%' && i + 2 < pair.size() &&
                       std::from_chars(pair.data() + i + 1, pair.data() + i + 3, byte, 16).ptr ==
                           pair.data() + i + 3) {
                value += static_cast<char>(byte);
                i += 2;
            } else {
                value += pair[i];
            }
        }
        return value;
    }
    return {};
}

// Hears every outcome the ad kit reports and sends it on as an analytics event.
class OutcomesToAnalytics final : public MobileAdsSDK::IAnalyticListener {
  public:
    void LogEvent(const std::string& action, const std::string& message) override {
        std::printf("  reported: %s (%s)\n", action.c_str(), message.c_str());
        AnalyticsSDK::GoogleAnalytics::LogEvent("Ads", action, message, 0);
    }
};

// Runs frames until `done` holds, for at most `seconds` of game time. These frames take no
// time of their own, so what a device's frame would leave time for is waited for between
// them: the network while requests are in flight, and the AdMob SDK, which delivers its
// events on a thread of its own.
bool RunUntil(engine::Engine& game, engine::HeadlessRunner& runner,
              const std::function<bool()>& done, double seconds) {
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames && !done(); ++i) {
        if (game.web().active() > 0) game.web().WaitForActivity(std::chrono::milliseconds(20));
        platform::admob::FlushEvents();
        runner.Step();
    }
    return done();
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path dataDir;
    if (argc == 3 && std::string_view(argv[1]) == "--data-dir") {
        dataDir = argv[2];
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: ad_kit_sample [--data-dir DIR]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IOLBF, 0);

    // Made before the engine, so it outlives the engine's connections to it.
    Collector collector;

    // The engine, headless, on a clock that moves one frame per step. The content folder is
    // the package's: the kit finds its settings asset "AdsSettingsData" there, the networks
    // their simulated behaviour.
    const std::filesystem::path assets = KITS_ASSETS_DIR;
    auto device = engine::DeviceProfile::Load(assets, "android-phone");
    if (!device) {
        std::fprintf(stderr, "no device profile: %s\n", device.error().c_str());
        return 1;
    }
    auto clock = std::make_shared<engine::ManualClock>();
    engine::EngineOptions options;
    options.assetsDir = assets;
    options.dataDir = dataDir;
    options.device = std::move(device).value();
    options.clock = clock;
    options.headless = true;
    engine::Engine game(std::move(options));
    engine::HeadlessRunner runner(game, clock);

    // Analytics: the measurement-protocol client posts to our collector. Its first hit is the
    // start event; at the application's quit it sends a timing and the end event.
    AnalyticsSDK::Configure({.collectUrl = collector.Url("/collect"), .graphUrl = ""});
    AnalyticsSDK::GoogleAnalytics::InitSDK("UA-000000000-1");

    // The ad kit, with the house ads of this package, its outcomes going to analytics, and a
    // configuration endpoint that does not answer.
    const DeadEndpoint nowhere;
    MobileAdsSDK::Configure({.updateServer = nowhere.Url(""),
                             .defaultAds = [](MobileAdsSDK::BaseMobileAdsSDKManager& manager) {
                                 return std::make_shared<MobileAdsSDK::DefaultAds>(manager);
                             }});
    MobileAdsSDK::BaseMobileAdsSDKManager& kit = MobileAdsSDK::BaseMobileAdsSDKManager::Instance();
    kit.addAnalyticListener(std::make_shared<OutcomesToAnalytics>());

    std::optional<bool> started;
    std::printf("starting the ad kit against %s\n", nowhere.Url("/mobileads/config").c_str());
    MobileAdsSDK::MobileAdsSDKManager::InitSDK(
        nowhere.Url("/mobileads/config"),
        [&](bool success) {
            started = success;
            std::printf("InitSDK callback: %s\n", Bool(success));
        },
        false);
    std::vector<std::string> failures;
    if (!RunUntil(
            game, runner, [&] { return started.has_value(); }, 30)) {
        failures.push_back("the kit never called back");
    } else {
        if (*started) failures.push_back("the kit says its configuration arrived");
        std::printf("  %zu networks registered from the shipped settings\n",
                    kit.AdsManagerList().size());
    }

    if (!RunUntil(
            game, runner, [&] { return kit.InterstitialIsReady() && kit.RewardVideoIsReady(); },
            30))
        failures.push_back("no interstitial and rewarded video loaded");

    // An interstitial for the game's event "win": one close callback, true once it has closed.
    std::vector<bool> interClosed;
    std::printf("showing an interstitial\n");
    kit.ActionInter("win", [&](bool success) {
        interClosed.push_back(success);
        std::printf("  interstitial callback: %s\n", Bool(success));
    });
    RunUntil(
        game, runner, [&] { return !interClosed.empty(); }, 60);
    if (interClosed != std::vector<bool>{true})
        failures.push_back("the interstitial did not end in one close callback with true");

    // A rewarded video: the reward first, then the close.
    std::vector<std::string> rewardCalls;
    std::printf("showing a rewarded video\n");
    kit.ShowRewardedVideo(
        [&](bool success) {
            rewardCalls.push_back(std::string("close ") + Bool(success));
            std::printf("  rewarded video callback: %s\n", Bool(success));
        },
        [&](bool success, const std::string& type, float amount) {
            rewardCalls.push_back(std::string("reward ") + Bool(success));
            std::printf("  reward callback: %s, %s, %g\n", Bool(success), type.c_str(),
                        static_cast<double>(amount));
        });
    RunUntil(
        game, runner, [&] { return rewardCalls.size() >= 2; }, 60);
    if (rewardCalls != std::vector<std::string>{"reward True", "close True"})
        failures.push_back("the rewarded video did not reward, then close");

    // Quit as the application does, then let the end event leave.
    game.application().Quit();
    runner.Step();
    const auto hasEnd = [&] {
        for (const std::string& body : collector.bodies())
            if (Field(body, "ea") == "End") return true;
        return false;
    };
    for (int i = 0; i < 100 && !hasEnd() && game.web().active() > 0; ++i) {
        game.web().WaitForActivity(std::chrono::milliseconds(20));
        game.web().BeginFrame();
    }

    const std::vector<std::string> bodies = collector.bodies();
    std::printf("the collector received %zu hits\n", bodies.size());
    std::vector<std::string> actions;
    for (const std::string& body : bodies) {
        std::printf("  t=%s ec=%s ea=%s\n", Field(body, "t").c_str(), Field(body, "ec").c_str(),
                    Field(body, "ea").c_str());
        actions.push_back(Field(body, "ea"));
    }
    for (const char* wanted : {"Start", "SuccessInter", "SuccessReward", "End"}) {
        if (std::find(actions.begin(), actions.end(), wanted) == actions.end())
            failures.push_back(std::string("no analytics event \"") + wanted + "\"");
    }

    for (const std::string& f : failures)
        std::printf("FAILED: %s\n", f.c_str());
    std::printf(failures.empty() ? "sample done\n" : "sample failed\n");
    return failures.empty() ? 0 : 1;
}
