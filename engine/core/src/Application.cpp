#include "engine/Application.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "engine/Log.h"

namespace engine {

std::filesystem::path DefaultDataDir() {
    // A relative XDG_DATA_HOME is not valid and is ignored (the XDG base directory rules): it
    // would put the saves wherever the game happens to be started.
    if (const char* xdg = std::getenv("XDG_DATA_HOME");
        xdg && std::filesystem::path(xdg).is_absolute()) {
        return std::filesystem::path(xdg) / "parking";
    }
    if (const char* home = std::getenv("HOME"); home && *home) {
        return std::filesystem::path(home) / ".local" / "share" / "parking";
    }
    return std::filesystem::path("parking-data");
}

Application::Application(DeviceProfile device, std::filesystem::path dataDir)
    : device_(std::move(device)),
      dataDir_(std::move(dataDir)),
      screenWidth_(device_.screenWidth),
      screenHeight_(device_.screenHeight) {}

Application::~Application() {
    ReapOpeners();  // the rest are reaped by init once the process is gone
}

namespace {

// Only web and mail links go to the desktop's opener: a link from a remote list must not open
// local files or programs. The scheme is compared without case.
bool IsHandedToTheDesktop(std::string_view url) {
    const auto colon = url.find(':');
    if (colon == std::string_view::npos) return false;
    std::string scheme(url.substr(0, colon));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme == "http" || scheme == "https" || scheme == "mailto";
}

bool HasControlCharacters(std::string_view url) {
    return std::any_of(url.begin(), url.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c < 0x20 || c == 0x7F;
    });
}

}  // namespace

void Application::OpenURL(std::string_view url) {
    openedUrls_.emplace_back(url);
    if (!handOffUrls_) return;
    if (url.empty() || HasControlCharacters(url) || !IsHandedToTheDesktop(url)) {
        Log::Warning("OpenURL: not handing \"" + std::string(url) +
                     "\" to the desktop (only http, https and mailto links are)");
        return;
    }
    if (urlOpener_.empty()) return;
    std::vector<std::string> args = urlOpener_;
    args.emplace_back(url);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    // The engine ignores SIGPIPE for its sockets, and an ignored signal stays ignored across
    // exec: the opener (and the browser it starts) gets it back at its default, and no mask.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    posix_spawnattr_setsigdefault(&attr, &signals);
    sigemptyset(&signals);
    posix_spawnattr_setsigmask(&attr, &signals);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, argv[0], nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        Log::Error("OpenURL: cannot start " + urlOpener_.front() + ": " + std::strerror(rc));
        return;
    }
    openerPids_.push_back(static_cast<int>(pid));
}

void Application::ReapOpeners() {
    std::erase_if(openerPids_, [](int pid) {
        int status = 0;
        const pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
        if (r == 0) return false;  // still running
        if (r > 0 && WIFEXITED(status) && WEXITSTATUS(status) != 0) {
            Log::Warning("OpenURL: the opener exited with " + std::to_string(WEXITSTATUS(status)));
        }
        return true;  // reaped, or no longer ours to wait for
    });
}

double Application::TargetFrameSeconds() const {
    return 1.0 / (targetFrameRate_ > 0 ? targetFrameRate_ : 60);
}

void Application::RunQuitHandlers() {
    // A handler may add another; run by index so those run too.
    for (size_t i = 0; i < quitHandlers_.size(); ++i) {
        auto handler = quitHandlers_[i];
        try {
            handler();
        } catch (const std::exception& e) {
            Log::Exception(std::string("quit handler: ") + e.what());
        }
    }
}

}  // namespace engine
