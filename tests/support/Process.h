// Process: runs a program with an argument vector (no shell), either to its end, reading what
// it prints, or in the background for as long as a test needs it (a server).
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

struct ProcessRun {
    /// The exit code; -1 when the program could not start or did not exit normally.
    int exitCode = -1;
    /// Standard output and standard error together, in the order written.
    std::string output;
    /// The program's peak resident memory, in kilobytes.
    long peakKilobytes = 0;
};

/// Runs `program` to its end. `environment` holds "NAME=value" entries laid over this
/// process's environment.
[[nodiscard]] ProcessRun RunProcess(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const std::vector<std::string>& environment = {});

/// How a program run line by line ended.
struct LinesRun {
    /// Every line of its standard output, read to the pipe's end.
    std::vector<std::string> lines;
    /// Killed by the caller's choice (SIGKILL).
    bool killed = false;
    /// The exit code when it exited of itself; -1 otherwise.
    int exitCode = -1;
};

/// Runs `program` with its standard output in a pipe and hands each line to `killNow` the moment
/// it arrives; once that says true the program is killed with SIGKILL. Standard error stays the
/// test's. For a crash-safety test that kills a child at a point of its choosing.
[[nodiscard]] LinesRun RunKillingAfter(const std::string& program,
                                       const std::vector<std::string>& args,
                                       const std::function<bool(const std::string& line)>& killNow);

/// A program running in the background, its standard output and error appended to a file. It
/// is ended (SIGTERM, then waited for) when the object goes, and with the test's process
/// should that end first, so no test leaves it running.
class BackgroundProcess {
  public:
    BackgroundProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::filesystem::path& outputFile);
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;
    ~BackgroundProcess();

    /// The program started (its exec may still fail: it then exits with 127).
    [[nodiscard]] bool started() const { return pid_ > 0; }
    /// The program's process id; -1 when it did not start.
    [[nodiscard]] pid_t pid() const { return pid_; }
    /// Still running; once it has ended, its exit status is kept.
    [[nodiscard]] bool Running();
    /// The exit code once it has ended of itself; -1 after a signal.
    [[nodiscard]] std::optional<int> exitCode() const { return exitCode_; }
    /// Sends `signal` and waits for the program to end.
    void Stop(int signal);

  private:
    pid_t pid_ = -1;
    std::optional<int> exitCode_;
};

}  // namespace testing_support
