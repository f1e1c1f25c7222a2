/*
 * Starts an Xvfb process, learns its display number through a pipe and points DISPLAY at it. The
 * constructor sets pid_ only once the number has arrived, so each earlier return leaves the object
 * not ok with a reason in error_. The destructor stops the server and restores the DISPLAY saved
 * at the start. DISPLAY belongs to the whole process, so objects whose lifetimes overlap must end
 * in reverse order.
 */
#include "support/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

extern char** environ;

namespace testing_support {

namespace {

// How long the server may take to say which display it took.
constexpr int kStartTimeoutMs = 15'000;

}  // namespace

VirtualDisplay::VirtualDisplay(int width, int height) {
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    // Xvfb picks a free display number and writes it to the pipe given by -displayfd.
    int fds[2];
    if (pipe(fds) != 0) {
        error_ = "cannot make a pipe for Xvfb";
        return;
    }
    // Only the read end closes on exec; Xvfb has to inherit the write end, whose number it gets as
    // an argument.
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args = {
        "Xvfb",      "-displayfd", std::to_string(fds[1]),
        "-screen",   "0",          std::to_string(width) + "x" + std::to_string(height) + "x24",
        "-nolisten", "tcp"};
    // These pointers refer into args, which must stay unchanged until the spawn.
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "Xvfb", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, a server that exits early shows up as end of file instead of
    // a full wait.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        error_ = "cannot start Xvfb: it is not installed (Debian package \"xvfb\")";
        return;
    }

    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    while (number.find('\n') == std::string::npos) {
        // The timeout applies to each wait, so it starts again after a partial read or a signal.
        const int ready = poll(&p, 1, kStartTimeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        char buffer[32];
        const ssize_t n = ready > 0 ? read(fds[0], buffer, sizeof buffer) : 0;
        if (n <= 0) break;
        number.append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
    if (number.find('\n') == std::string::npos) {
        // The child is reaped here because pid_ is still -1 and the destructor will not do it.
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        error_ = "Xvfb started but named no display within 15 s";
        return;
    }
    // Text from the newline on is dropped, so "99\n" becomes ":99".
    number.resize(number.find('\n'));
    pid_ = pid;
    name_ = ":" + number;
    setenv("DISPLAY", name_.c_str(), 1);
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        // A signal can interrupt the wait, which is then repeated so that no zombie remains.
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (hadDisplay_) {
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    } else {
        unsetenv("DISPLAY");
    }
}

}  // namespace testing_support
