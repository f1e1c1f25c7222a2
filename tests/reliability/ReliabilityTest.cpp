// The reliability suite: the real `parking` program, headless, against a loopback server
// scripted to fail and a data folder that fails, each run short. What is checked is what a
// player keeps: the saved values, read back from the store file as another program would,
// and a game that runs and quits as asked.
//
// The kill loop kills the program at moments spread over its start-up (after a growing part
// of its output); PARKING_CHAOS_KILLS sets how many kills (50 by default; bench/chaos.sh
// runs a long loop).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "support/ImageBomb.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

using testing::HasSubstr;
using testing::Not;
using testing_support::LoopbackServer;
using testing_support::ProcessRun;
using testing_support::Reply;
using testing_support::TempDir;
namespace fs = std::filesystem;

namespace {

using Args = std::vector<std::string>;

// The progress a player has made, as seeded before a run and looked for after it.
const std::vector<std::pair<std::string, int>> kProgress = {
    {"COIN", 555}, {"Is_First", 0}, {"CURENT_LEVEL_CAR", 7}, {"Car-Police", 1}};

void SeedProgress(const fs::path& dataDir) {
    auto store = engine::PrefsStore::Open(dataDir / "prefs.sqlite");
    for (const auto& [key, value] : kProgress)
        ASSERT_TRUE(store->SetInt(key, value).ok());
    ASSERT_TRUE(store->SetString("PLAYED", "4").ok());
    ASSERT_TRUE(store->SetString("TIME_ADS", "20").ok());
    ASSERT_TRUE(store->SetString("DEBUG", "true").ok());
}

// The store file as another program reads it; fails the test when it cannot be read.
std::unique_ptr<engine::PrefsStore> ReadStore(const fs::path& dataDir) {
    auto copy = engine::PrefsStore::ReadCopy(dataDir / "prefs.sqlite");
    EXPECT_TRUE(copy.ok()) << (copy.ok() ? "" : copy.error());
    return copy.ok() ? std::move(copy).value() : engine::PrefsStore::InMemory();
}

void ExpectProgressKept(const engine::PrefsStore& store, const std::string& label) {
    for (const auto& [key, value] : kProgress)
        EXPECT_EQ(store.GetInt(key, -1), value) << label << ": " << key;
}

bool NothingMovedAside(const fs::path& dataDir) {
    for (const auto& entry : fs::directory_iterator(dataDir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return false;
    return true;
}

// With "DEBUG" stored true the kit says when its start has ended, whatever the fetch did.
constexpr const char* kUntilTheKitHasStarted = "timeout 20\nwait-log AdsSDK Inited\nquit\n";

// The environment of a run: the configuration at `configUrl`, every other address refused.
std::vector<std::string> Environment(const std::string& configUrl) {
    const std::string nowhere =
        "http://127.0.0.1:" + std::to_string(testing_support::RefusingPort());
    return {"PARKING_CONFIG_URL=" + configUrl, "PARKING_UPDATE_SERVER=" + nowhere,
            "PARKING_TEST_CONFIG_URL=" + nowhere + "/c", "PARKING_GA_COLLECT_URL=" + nowhere,
            "PARKING_GRAPH_URL=" + nowhere};
}

// A headless run, paced as on a device, that plays `script` (the kit's start is waited for
// with a wait-log) and quits; `before` runs the program under another (a limit).
ProcessRun RunParking(const fs::path& dataDir, const std::string& configUrl,
                      const std::string& script = kUntilTheKitHasStarted, const Args& before = {}) {
    const TempDir scripts;
    const fs::path file = scripts.Write("run.script", script);
    Args args = before;
    args.insert(args.end(), {PARKING_EXE, "--headless", "--input-script", file.string(),
                             "--data-dir", dataDir.string()});
    const std::string program = args.front();
    args.erase(args.begin());
    return testing_support::RunProcess(program, args, Environment(configUrl));
}

// A small tmpfs on a folder while the object lives, when this process may mount (as root);
// otherwise `mounted()` is false and the folder is a plain one.
class SmallDisk {
  public:
    SmallDisk(const fs::path& folder, const char* size) : folder_(folder) {
        fs::create_directories(folder);
        const std::string options = std::string("size=") + size;
        mounted_ = mount("tmpfs", folder.c_str(), "tmpfs", 0, options.c_str()) == 0;
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    ~SmallDisk() {
        if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
    }
    [[nodiscard]] bool mounted() const { return mounted_; }
    // Writes zeros into a file until the disk is full.
    void Fill() const {
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string block(4096, '\0');
        while (filler.write(block.data(), block.size()) && filler.flush()) {
        }
    }
    bool RemountReadOnly() const {
        return mount("tmpfs", folder_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

  private:
    fs::path folder_;
    bool mounted_ = false;
};

TEST(Reliability, AServerThatFailsLeavesTheSavedValuesAndTheGameRuns) {
    LoopbackServer server;
    const std::string junk = "TIME_ADS=99\n<html><body>Error</body></html>\n";
    server.Route("/500", Reply::Text(junk, 500));
    server.Route("/404", Reply::Text(junk, 404));
    server.Route("/302", Reply::Text(junk, 302).WithHeader("Location", "/elsewhere"));
    server.RouteCutOff("/cut", "TIME_ADS=99\nCOIN=1\n", 100000);
    server.RouteDelayed("/slow", std::chrono::milliseconds(300), Reply::Text("SLOW=yes\n"));
    struct Case {
        const char* path;
        const char* logged;  // null when no line is due
    };
    for (const Case& c :
         {Case{"/500", "configuration not applied: HTTP 500"},
          Case{"/404", "configuration not applied: HTTP 404"},
          Case{"/302", "configuration not applied: HTTP 302"},
          Case{"/cut", "configuration not applied: HTTP 200"}, Case{"/slow", nullptr}}) {
        TempDir data;
        SeedProgress(data.path());
        const ProcessRun run = RunParking(data.path(), server.Url(c.path));
        EXPECT_EQ(run.exitCode, 0) << c.path << "\n" << run.output;
        EXPECT_THAT(run.output, Not(HasSubstr("the first"))) << c.path;
        if (c.logged) {
            EXPECT_THAT(run.output, HasSubstr(c.logged)) << c.path;
        }
        const auto store = ReadStore(data.path());
        ExpectProgressKept(*store, c.path);
        EXPECT_EQ(store->GetString("TIME_ADS"), "20") << c.path;
        EXPECT_FALSE(store->HasKey("<html><body>Error</body></html>")) << c.path;
        EXPECT_EQ(store->HasKey("SLOW"), c.path == std::string("/slow")) << c.path;
    }
}

TEST(Reliability, AnImageBombListCostsNoMoreMemoryThanANormalRun) {
    LoopbackServer server;
    const std::string bomb = testing_support::PngBomb(8192);
    std::string list;
    for (int i = 0; i < 16; ++i) {
        // A value of the configuration holds no "=": each entry's image has a path of its own.
        const std::string path = "/bomb" + std::to_string(i) + ".png";
        // Each answer closes its connection, so 16 at once do not wait for server threads.
        server.Route(path, Reply::Bytes(bomb, "image/png").WithHeader("Connection", "close"));
        const std::string image = server.Url(path);
        list += "com.bomb" + std::to_string(i) + "," + image + ";";
    }
    // Two seconds of play after the start leave the 16 loopback downloads time to end.
    const std::string script = "timeout 20\nwait-log AdsSDK Inited\nwait 2\nquit\n";
    server.Route("/normal", Reply::Text("DEBUG=true\nTIME_ADS=20\n"));
    server.Route("/bombs", Reply::Text("DEBUG=true\nADS_LIST=" + list + "\n"));

    TempDir normalData, bombData;
    const ProcessRun normal = RunParking(normalData.path(), server.Url("/normal"));
    const ProcessRun bombs = RunParking(bombData.path(), server.Url("/bombs"), script);
    ASSERT_EQ(normal.exitCode, 0) << normal.output;
    ASSERT_EQ(bombs.exitCode, 0) << bombs.output;
    EXPECT_EQ(server.requests().size(), 2u + 16u) << "two configurations and the 16 images";
    std::size_t skipped = 0;
    for (std::size_t at = 0; (at = bombs.output.find("8192x8192 is over", at)) != std::string::npos;
         ++at)
        ++skipped;
    EXPECT_EQ(skipped, 16u) << bombs.output;
    const long aboveKb = bombs.peakKilobytes - normal.peakKilobytes;
    RecordProperty("peak_kb_above_normal", std::to_string(aboveKb));
    std::cout << "peak memory: normal run " << normal.peakKilobytes << " kB, image-bomb list "
              << bombs.peakKilobytes << " kB\n";
    EXPECT_LT(aboveKb, 64 * 1024) << "normal " << normal.peakKilobytes << " kB, bombs "
                                  << bombs.peakKilobytes << " kB";
}

TEST(Reliability, ADenseConfigurationLeavesAStoreOfBoundedSize) {
    std::string dense;
    for (int i = 0; dense.size() < 1000000; ++i)
        dense += "k" + std::to_string(i) + "=1\n";
    LoopbackServer server;
    server.Route("/dense", Reply::Text(dense));
    server.Route("/huge", Reply::Text(dense + dense));
    struct Case {
        const char* path;
        std::size_t atMost;
        const char* logged;
    };
    for (const Case& c : {Case{"/dense", 4096 + 32, "AdsManager configuration: applied 4096 lines"},
                          Case{"/huge", 32, "AdsManager configuration not applied"}}) {
        SCOPED_TRACE(c.path);
        TempDir data;
        const ProcessRun run =
            RunParking(data.path(), server.Url(c.path),
                       std::string("timeout 20\nwait-log ") + c.logged + "\nquit\n");
        ASSERT_EQ(run.exitCode, 0) << c.path << "\n" << run.output;
        EXPECT_LE(ReadStore(data.path())->size(), c.atMost) << c.path;
        // The next start reads that store.
        const ProcessRun next =
            RunParking(data.path(), server.Url("/none"), "timeout 20\nwait-log Played 1\nquit\n");
        EXPECT_EQ(next.exitCode, 0) << c.path << "\n" << next.output;
    }
}

TEST(Reliability, OnAFullDiskEverySavedValueIsLoadedAndTheGameRuns) {
    TempDir dir;
    const SmallDisk disk(dir.path() / "disk", "256k");
    const fs::path data = dir.path() / "disk" / "data";
    SeedProgress(data);
    Args limit;
    if (disk.mounted()) {
        disk.Fill();
    } else {
        // No mounting here: a file-size limit at the store's own size stands in for the disk.
        limit = {"/usr/bin/prlimit",
                 "--fsize=" + std::to_string(fs::file_size(data / "prefs.sqlite"))};
    }
    const ProcessRun run =
        RunParking(data, "http://127.0.0.1:1/none", kUntilTheKitHasStarted, limit);
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Error] Played 4")) << "the saved launch counter";
    EXPECT_THAT(run.output, Not(HasSubstr("the first")));
    EXPECT_THAT(run.output, HasSubstr("preference store"));
    ExpectProgressKept(*ReadStore(data), "full disk");
    EXPECT_TRUE(NothingMovedAside(data));
}

TEST(Reliability, UnderAFileSizeLimitTheGameLogsTheErrorAndRuns) {
    for (const char* size : {"0", "8192", "40000"}) {
        TempDir data;
        SeedProgress(data.path());
        const ProcessRun run =
            RunParking(data.path(), "http://127.0.0.1:1/none", kUntilTheKitHasStarted,
                       {"/usr/bin/prlimit", std::string("--fsize=") + size});
        EXPECT_EQ(run.exitCode, 0) << size << "\n" << run.output;
        EXPECT_THAT(run.output, HasSubstr("run.script done")) << size;
        EXPECT_THAT(run.output, HasSubstr("[Error] Played 4")) << size;
        ExpectProgressKept(*ReadStore(data.path()), size);
        EXPECT_TRUE(NothingMovedAside(data.path())) << size;
    }
}

TEST(Reliability, AReadOnlyFolderIsReadAndTheGameRuns) {
    TempDir dir;
    const SmallDisk disk(dir.path() / "disk", "1m");
    const fs::path data = dir.path() / "disk" / "data";
    SeedProgress(data);
    if (disk.mounted()) {
        ASSERT_TRUE(disk.RemountReadOnly()) << std::strerror(errno);
    } else {
        if (geteuid() == 0) GTEST_SKIP() << "root may write anything and cannot mount here";
        fs::permissions(data / "prefs.sqlite", fs::perms::owner_read);
        fs::permissions(data, fs::perms::owner_read | fs::perms::owner_exec);
    }
    const ProcessRun run = RunParking(data, "http://127.0.0.1:1/none");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_THAT(run.output, HasSubstr("[Error] Played 4"));
    ExpectProgressKept(*ReadStore(data), "read-only");
    if (!disk.mounted()) fs::permissions(data, fs::perms::owner_all);
}

// Waits until `file` holds at least `bytes` bytes or `process` has ended: woken by each write
// to the file and by the process's end, never by a clock.
void WaitForOutput(const fs::path& file, std::uintmax_t bytes,
                   testing_support::BackgroundProcess& process) {
    const int watch = inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    const int ended = static_cast<int>(syscall(SYS_pidfd_open, process.pid(), 0));
    ASSERT_GE(watch, 0);
    ASSERT_GE(ended, 0);
    inotify_add_watch(watch, file.c_str(), IN_MODIFY);
    std::error_code ec;
    while (fs::file_size(file, ec) < bytes) {
        pollfd fds[2] = {{watch, POLLIN, 0}, {ended, POLLIN, 0}};
        if (poll(fds, 2, -1) < 0 && errno != EINTR) break;
        if (fds[1].revents != 0) break;
        alignas(inotify_event) char events[4096];
        while (read(watch, events, sizeof events) > 0) {
        }
    }
    close(ended);
    close(watch);
}

TEST(Reliability, KillsAtMomentsSpreadOverTheStartLoseNoCommittedValue) {
    const char* given = std::getenv("PARKING_CHAOS_KILLS");
    const int kills = given ? std::atoi(given) : 50;
    std::string config = "TIME_ADS=33\n";
    for (int i = 0; i < 40; ++i)
        config += "BATCH_" + std::to_string(i) + "=" + std::to_string(i) + "\n";
    LoopbackServer server;
    server.Route("/config", Reply::Text(config));
    for (const std::string& entry : Environment(server.Url("/config"))) {
        const auto eq = entry.find('=');
        setenv(entry.substr(0, eq).c_str(), entry.substr(eq + 1).c_str(), 1);
    }
    TempDir dir;
    const fs::path data = dir.path() / "data";
    SeedProgress(data);
    const fs::path output = dir.path() / "output.txt";

    // One whole run tells how much a start writes; the kills land over that span.
    std::uintmax_t span = 0;
    {
        std::ofstream(output).close();
        testing_support::BackgroundProcess whole(
            PARKING_EXE, {"--headless", "--unpaced", "--frames", "10", "--data-dir", data}, output);
        WaitForOutput(output, std::numeric_limits<std::uintmax_t>::max(), whole);
        whole.Stop(SIGKILL);
        span = fs::file_size(output);
    }
    std::mt19937 random(29);
    int lastPlayed = 5;
    int killed = 0, runs = 0;
    for (int i = 0; killed < kills && i < 3 * kills; ++i, ++runs) {
        fs::remove(output);
        std::ofstream(output).close();
        testing_support::BackgroundProcess run(
            PARKING_EXE, {"--headless", "--unpaced", "--frames", "10", "--data-dir", data}, output);
        WaitForOutput(output, std::uniform_int_distribution<std::uintmax_t>(0, span)(random), run);
        if (run.Running()) ++killed;
        run.Stop(SIGKILL);

        const auto store = ReadStore(data);
        const std::string label = "kill " + std::to_string(i);
        ExpectProgressKept(*store, label);
        const int played = std::atoi(store->GetString("PLAYED", "0").c_str());
        EXPECT_GE(played, lastPlayed) << label << ": a counted start is never lost";
        lastPlayed = played;
        const std::string gap = store->GetString("TIME_ADS");
        EXPECT_TRUE(gap == "20" || gap == "33") << label << ": " << gap;
        // The configuration is committed whole or not at all.
        const bool first = store->HasKey("BATCH_0");
        for (int k = 1; k < 40; ++k)
            ASSERT_EQ(store->HasKey("BATCH_" + std::to_string(k)), first) << label << " " << k;
        ASSERT_TRUE(NothingMovedAside(data)) << label;
    }
    RecordProperty("kills", std::to_string(killed));
    std::cout << "kills " << killed << " in " << runs << " runs; launch counter " << lastPlayed
              << "; every store readable, no committed value lost\n";
    EXPECT_EQ(killed, kills) << "runs that ended before their kill do not count";
}

}  // namespace
