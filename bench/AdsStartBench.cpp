// The ad kit's start-up against a loopback configuration server of 100 lines: from InitSDK to
// the game's callback, next to the floor any start-up has to pay, a bare libcurl GET of the
// same URL plus the same 100 preference writes (one commit each, and all in one commit as the
// kit writes them). All write to a fresh store file.
//
// Run: build/default/bench/ads_bench
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <httplib.h>
#include <unistd.h>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "BenchEngine.h"
#include "ads/networks/MobileAdsSDKManager.h"
#include "engine/HeadlessRunner.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"

namespace {

// 100 lines as a configuration server sends them: the kit's keys and per-network ids.
std::vector<std::pair<std::string, std::string>> ConfigPairs() {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (int i = 0; pairs.size() < 100; ++i) {
        pairs.emplace_back("Android_Network" + std::to_string(i) + "_InterId",
                           "ca-app-pub-3940256099942544/" + std::to_string(1033173712 + i));
    }
    return pairs;
}

std::string ConfigBody() {
    std::string body;
    for (const auto& [k, v] : ConfigPairs())
        body += k + "=" + v + "\n";
    return body;
}

class ConfigServer {
  public:
    ConfigServer() {
        server_.set_tcp_nodelay(true);
        server_.Get("/config",
                    [body = ConfigBody()](const httplib::Request&, httplib::Response& r) {
                        r.set_content(body, "text/plain");
                    });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running())  // the listening thread has not got going yet
            std::this_thread::yield();
    }
    ~ConfigServer() {
        server_.stop();
        thread_.join();
    }
    [[nodiscard]] std::string Url() const {
        return "http://127.0.0.1:" + std::to_string(port_) + "/config";
    }

  private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A data folder emptied before each run, so each start writes a fresh store.
class FreshFolder {
  public:
    FreshFolder()
        : path_(std::filesystem::temp_directory_path() /
                ("parking-ads-bench-" + std::to_string(::getpid()))) {}
    ~FreshFolder() { std::filesystem::remove_all(path_); }
    const std::filesystem::path& Reset() {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
        return path_;
    }

  private:
    std::filesystem::path path_;
};

void BM_KitStartToCallback(benchmark::State& state) {
    ConfigServer server;
    FreshFolder folder;
    for (auto _ : state) {
        auto clock = std::make_shared<engine::ManualClock>();
        engine::EngineOptions options = bench::Options(clock);
        options.dataDir = folder.Reset();
        auto game = std::make_unique<engine::Engine>(std::move(options));
        engine::HeadlessRunner runner(*game, clock);
        bool done = false;

        const auto start = std::chrono::steady_clock::now();
        MobileAdsSDK::MobileAdsSDKManager::InitSDK(
            server.Url(), [&](bool) { done = true; }, false);
        while (!done) {
            runner.Step();
            if (!done) game->web().WaitForActivity(std::chrono::milliseconds(20));
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        game.reset();
    }
}
BENCHMARK(BM_KitStartToCallback)->UseManualTime()->Unit(benchmark::kMicrosecond);

size_t Collect(char* data, size_t size, size_t count, void* out) {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
}

// A bare GET of the configuration, then the 100 values written one commit each (`batch`
// false) or in one commit (`batch` true).
void BareGetAndWrites(benchmark::State& state, bool batch) {
    ConfigServer server;
    FreshFolder folder;
    const auto pairs = ConfigPairs();
    const std::vector<std::pair<std::string_view, std::string_view>> views(pairs.begin(),
                                                                           pairs.end());
    const std::string url = server.Url() + "?p=1&i=com.brisk.carparking&t=11&v=57&r=42";
    for (auto _ : state) {
        auto store = engine::PrefsStore::Open(folder.Reset() / "prefs.sqlite");

        const auto start = std::chrono::steady_clock::now();
        CURL* curl = curl_easy_init();
        std::string body;
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
        curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        if (batch) {
            (void)store->SetStrings(views);
        } else {
            for (const auto& [k, v] : pairs)
                (void)store->SetString(k, v);
        }
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        benchmark::DoNotOptimize(body);
    }
}

void BM_BareGetAndPreferenceWrites(benchmark::State& state) {
    BareGetAndWrites(state, false);
}
BENCHMARK(BM_BareGetAndPreferenceWrites)->UseManualTime()->Unit(benchmark::kMicrosecond);

// The tightest floor: the same writes in one commit, as the kit makes them.
void BM_BareGetAndOneBatchWrite(benchmark::State& state) {
    BareGetAndWrites(state, true);
}
BENCHMARK(BM_BareGetAndOneBatchWrite)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
