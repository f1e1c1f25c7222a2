// The sample nginx configuration (docs/nginx/parking.conf), served by a real nginx on loopback
// with a folder of its own for everything it writes, and the real game run headless against
// it: the configuration's keys are stored, the house ads' images arrive, and every 20th start
// goes to the update check. Skipped where nginx is not installed (Debian's nginx package).
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Encoding.h"
#include "engine/Image.h"
#include "engine/PlayerPrefs.h"
#include "engine/WebRequest.h"
#include "support/EngineFixture.h"
#include "support/LoopbackServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using testing::HasSubstr;
using testing::Not;

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The one place `from` stands in `text`, replaced; nothing when it stands there not exactly
// once, so this test and the sample cannot drift apart unnoticed.
std::optional<std::string> ReplaceOnce(std::string text, const std::string& from,
                                       const std::string& to) {
    const std::size_t at = text.find(from);
    if (at == std::string::npos || text.find(from, at + 1) != std::string::npos)
        return std::nullopt;
    return text.replace(at, from.size(), to);
}

std::optional<fs::path> FindNginx() {
    for (const char* candidate : {"/usr/sbin/nginx", "/usr/bin/nginx", "/usr/local/sbin/nginx"})
        if (access(candidate, X_OK) == 0) return fs::path(candidate);
    return std::nullopt;
}

std::string SmallPng() {
    engine::Texture2D picture;
    picture.width = 8;
    picture.height = 4;
    picture.pixels.assign(static_cast<std::size_t>(8 * 4 * 4), 200);
    auto png = engine::EncodePng(picture);
    EXPECT_TRUE(png.ok()) << png.error();
    return png.ok() ? std::string(png->begin(), png->end()) : std::string();
}

// Waits until `file` in `folder` has been written and closed, the child still running; false
// when the child ends first or `limit` passes. nginx writes its pid file only once its sockets
// listen, so from then on connections queue for it.
bool WaitForFile(const fs::path& folder, const std::string& file,
                 testing_support::BackgroundProcess& child, std::chrono::milliseconds limit) {
    const int fd = inotify_init1(IN_CLOEXEC);
    if (fd < 0) return false;
    inotify_add_watch(fd, folder.c_str(), IN_CLOSE_WRITE | IN_MOVED_TO);
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool seen = false;
    while (!seen && child.Running() && std::chrono::steady_clock::now() < deadline) {
        if (fs::exists(folder / file) && fs::file_size(folder / file) > 0) {
            seen = true;
            break;
        }
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 100) > 0) {
            char events[4096];
            (void)!read(fd, events, sizeof events);
        }
    }
    close(fd);
    return seen;
}

// A private nginx: the sample configuration listening on a loopback port, its root, pid file,
// logs and temporary folders all inside one folder; no system service, no root needed.
class Nginx {
  public:
    Nginx(const fs::path& nginx, const fs::path& dir) : dir_(dir) {
        const std::string sample =
            ReadFile(fs::path(PARKING_SOURCE_DIR) / "docs/nginx/parking.conf");
        // A port that was free a moment ago may be taken in between: try another one.
        for (int attempt = 0; attempt < 3 && !running_; ++attempt) {
            port_ = testing_support::RefusingPort();
            auto server = ReplaceOnce(sample, "listen 80;",
                                      "listen 127.0.0.1:" + std::to_string(port_) + ";");
            if (server)
                server = ReplaceOnce(*server, "root /srv/parking;",
                                     "root " + (dir / "www").string() + ";");
            if (!server) {
                error_ =
                    "docs/nginx/parking.conf no longer holds \"listen 80;\" and \"root "
                    "/srv/parking;\" once each; this test needs them";
                return;
            }
            Write("parking.conf", *server);
            Write("nginx.conf", MainConf());
            fs::remove(dir / "nginx.pid");
            process_.emplace(
                nginx.string(),
                std::vector<std::string>{"-p", dir.string(), "-c", (dir / "nginx.conf").string(),
                                         "-e", (dir / "error.log").string()},
                dir / "nginx.out");
            running_ = WaitForFile(dir, "nginx.pid", *process_, std::chrono::seconds(20));
            if (!running_) {
                process_.reset();
                error_ = "nginx did not start:\n" + ReadFile(dir / "nginx.out") +
                         ReadFile(dir / "error.log");
                if (error_.find("Address already in use") == std::string::npos) return;
            }
        }
    }

    [[nodiscard]] bool running() const { return running_; }
    [[nodiscard]] const std::string& error() const { return error_; }
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    /// Stops nginx gracefully, so every request it answered is in its logs.
    void Stop() {
        if (process_) process_->Stop(SIGQUIT);
    }
    [[nodiscard]] std::string accessLog() const { return ReadFile(dir_ / "access.log"); }
    [[nodiscard]] std::string errorLog() const { return ReadFile(dir_ / "error.log"); }

  private:
    void Write(const std::string& name, const std::string& text) const {
        std::ofstream(dir_ / name, std::ios::binary | std::ios::trunc) << text;
    }
    std::string MainConf() const {
        const std::string d = dir_.string();
        return "daemon off;\n"
               "worker_processes 1;\n"
               "pid " +
               d +
               "/nginx.pid;\n"
               "error_log " +
               d +
               "/error.log info;\n"
               "events { worker_connections 64; }\n"
               "http {\n"
               "    access_log " +
               d +
               "/access.log;\n"
               "    client_body_temp_path " +
               d +
               "/tmp/body;\n"
               "    proxy_temp_path " +
               d +
               "/tmp/proxy;\n"
               "    fastcgi_temp_path " +
               d +
               "/tmp/fastcgi;\n"
               "    uwsgi_temp_path " +
               d +
               "/tmp/uwsgi;\n"
               "    scgi_temp_path " +
               d +
               "/tmp/scgi;\n"
               "    include " +
               d +
               "/parking.conf;\n"
               "}\n";
    }

    fs::path dir_;
    int port_ = 0;
    bool running_ = false;
    std::string error_;
    std::optional<testing_support::BackgroundProcess> process_;
};

testing_support::ProcessRun RunParking(const std::vector<std::string>& args, const Nginx& nginx) {
    return testing_support::RunProcess(PARKING_EXE, args,
                                       {"PARKING_CONFIG_URL=" + nginx.Url("/mobileads/config"),
                                        "PARKING_UPDATE_SERVER=" + nginx.Url("")});
}

std::string PrefsDump(const fs::path& data) {
    return testing_support::RunProcess(PARKING_EXE, {"prefs", "dump", "--data-dir", data.string()})
        .output;
}

// Each test: a folder that nginx's workers (which may run as another user) can read, and the
// sample configuration served from it.
class NginxConf : public ::testing::Test {
  protected:
    void SetUp() override {
        const std::optional<fs::path> program = FindNginx();
        if (!program) GTEST_SKIP() << "nginx is not installed (Debian's package \"nginx\")";
        const fs::perms readable = fs::perms::owner_all | fs::perms::group_read |
                                   fs::perms::group_exec | fs::perms::others_read |
                                   fs::perms::others_exec;
        fs::permissions(dir.path(), readable);
        fs::create_directories(dir.path() / "tmp");
        fs::create_directories(dir.path() / "www/mobileads/images");
        nginx.emplace(*program, dir.path());
        ASSERT_TRUE(nginx->running()) << nginx->error();
    }

    testing_support::TempDir dir;
    std::optional<Nginx> nginx;
};

TEST_F(NginxConf, ServesTheGameItsConfigurationItsHouseAdImagesAndTheUpdateCheck) {
    const std::string image = nginx->Url("/mobileads/images/parking-two.png");
    const std::string missing = nginx->Url("/mobileads/images/gone.png");
    const std::string png = SmallPng();
    dir.Write("www/mobileads/images/parking-two.png", png);
    dir.Write("www/mobileads/config.txt",
              "DEBUG=true\n"
              "TIME_ADS=30\n"
              "OPERATOR_NOTE = served by nginx \n"
              "ADS_LIST=com.example.parkingtwo," +
                  image + ",Parking Two;https://example.com/x," + missing + "\n");
    dir.Write("www/mobileads/checkupdate.txt", "DEBUG=true\nUPDATE_CHECK=answered\n");
    const fs::path data = dir.path() / "data";

    // A first start: the garage starts the kit, which fetches the configuration, stores it and
    // downloads the house ads' images (the kit's log is on: the configuration says DEBUG).
    dir.Write("first.script",
              "timeout 20\n"
              "wait-log AdsSDK Inited\n"
              "wait-log House ad image " +
                  image + " is ready (8x4)\n" + "wait-log House ad image " + missing +
                  " is not used\n" + "quit\n");
    const testing_support::ProcessRun first =
        RunParking({"--headless", "--scene", "Menu1", "--data-dir", data.string(), "--input-script",
                    (dir.path() / "first.script").string()},
                   *nginx);
    ASSERT_EQ(first.exitCode, 0) << first.output;
    const std::string stored = PrefsDump(data);
    EXPECT_THAT(stored, HasSubstr("DEBUG\ttext\ttrue\n"));
    EXPECT_THAT(stored, HasSubstr("TIME_ADS\ttext\t30\n"));
    EXPECT_THAT(stored, HasSubstr("OPERATOR_NOTE\ttext\tserved by nginx\n"));
    EXPECT_THAT(stored, HasSubstr("ADS_LIST\ttext\tcom.example.parkingtwo," + image));
    EXPECT_THAT(stored, HasSubstr("PLAYED\ttext\t1\n"));

    // The 20th start asks the update check, whose answer is stored like a configuration.
    ASSERT_TRUE(engine::PrefsStore::Open(data / "prefs.sqlite")->SetString("PLAYED", "19").ok());
    dir.Write("twentieth.script", "timeout 20\nwait-log AdsSDK Inited\nquit\n");
    const testing_support::ProcessRun twentieth =
        RunParking({"--headless", "--scene", "Menu1", "--data-dir", data.string(), "--input-script",
                    (dir.path() / "twentieth.script").string()},
                   *nginx);
    ASSERT_EQ(twentieth.exitCode, 0) << twentieth.output;
    EXPECT_THAT(PrefsDump(data), HasSubstr("UPDATE_CHECK\ttext\tanswered\n"));

    nginx->Stop();
    const std::string access = nginx->accessLog();
    EXPECT_THAT(access,
                HasSubstr("\"GET /mobileads/config?p=1&i=com.brisk.carparking&t=11&v=57&r="));
    EXPECT_THAT(access, HasSubstr("\"GET /mobileads/images/parking-two.png HTTP/1.1\" 200 " +
                                  std::to_string(png.size()) + " "));
    EXPECT_THAT(access, HasSubstr("\"GET /mobileads/images/gone.png HTTP/1.1\" 404 "));
    EXPECT_THAT(access, HasSubstr("\"GET /mobileads/checkupdate?url=" +
                                  engine::Base64EncodeUnpadded(nginx->Url("/mobileads/config")) +
                                  "&p=20&i=com.brisk.carparking&t=11&v=57&r="));
    const std::string errors = nginx->errorLog();
    for (const char* level : {"[emerg]", "[alert]", "[crit]", "[error]"})
        EXPECT_THAT(errors, Not(HasSubstr(level))) << errors;
}

// What an operator's mistakes and the answers' headers come to: a configuration answers as
// text that no cache keeps; a missing one answers 204 without a body, so the game keeps what
// it stored rather than storing an error page's "key=value" fragments; nothing outside the
// kit's paths is served, whatever lies in the folder.
TEST_F(NginxConf, AnswersEachPathAsTheKitNeedsAndNothingElse) {
    dir.Write("www/mobileads/config-test.txt", "TIME_ADS=1\n");
    dir.Write("www/secret.txt", "not for the game\n");
    struct Case {
        const char* path;
        long status;
        const char* body;
        const char* contentType;
    };
    const Case cases[] = {
        {"/mobileads/config-test", 200, "TIME_ADS=1\n", "text/plain; charset=utf-8"},
        {"/mobileads/config", 204, "", nullptr},
        {"/mobileads/checkupdate?url=aHR0cA&p=20", 204, "", nullptr},
        {"/mobileads/images/none.png", 404, nullptr, nullptr},
        {"/secret.txt", 404, nullptr, nullptr},
        {"/mobileads/images/../../secret.txt", 404, nullptr, nullptr},
        {"/mobileads/", 404, nullptr, nullptr},
    };
    testing_support::TestEngine t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        engine::WebRequest request = engine::WebRequest::Get(nginx->Url(c.path));
        request.Send();
        ASSERT_TRUE(t.StepUntilNetwork([&] { return request.isDone(); }));
        EXPECT_EQ(request.responseCode(), c.status);
        if (c.body) {
            EXPECT_EQ(request.text(), c.body);
        }
        if (c.contentType) {
            EXPECT_EQ(request.GetResponseHeader("Content-Type"), c.contentType);
        }
        if (c.status != 404) {
            EXPECT_EQ(request.GetResponseHeader("Cache-Control"), "no-store");
        }
    }
    // Without an update file of its own, the update check answers the configuration: those
    // starts do not fetch it otherwise.
    dir.Write("www/mobileads/config.txt", "TIME_ADS=25\n");
    engine::WebRequest update =
        engine::WebRequest::Get(nginx->Url("/mobileads/checkupdate?url=aHR0cA&p=40"));
    update.Send();
    ASSERT_TRUE(t.StepUntilNetwork([&] { return update.isDone(); }));
    EXPECT_EQ(update.responseCode(), 200);
    EXPECT_EQ(update.text(), "TIME_ADS=25\n");
}

}  // namespace
