/*
 * Starts child programs without a shell and reports how they ended. The two functions that read a
 * pipe spawn the child, close their own write end, read until the pipe ends and wait last, since a
 * child blocked on a full pipe would never exit. The background class forks instead, so that the
 * child can tie its life to the test's before exec, and keeps the pid and, once the child is
 * reaped, its exit code.
 */
#include "support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <map>

extern char** environ;

namespace testing_support {

namespace {

// Owned texts and the null-ended pointer array that exec takes.
struct CStrings {
    std::vector<std::string> texts;
    std::vector<char*> pointers;

    // Pointers are collected here, not as texts are added, because a growing vector moves its
    // strings and would leave earlier pointers dangling. The array is valid while this object
    // lives unchanged.
    char** Finish() {
        pointers.clear();
        for (std::string& t : texts)
            pointers.push_back(t.data());
        pointers.push_back(nullptr);
        return pointers.data();
    }
};

CStrings Argv(const std::string& program, const std::vector<std::string>& args) {
    CStrings argv;
    argv.texts.push_back(program);
    argv.texts.insert(argv.texts.end(), args.begin(), args.end());
    return argv;
}

// This process's environment with `extra` laid over it, a later entry of a name winning.
CStrings Environment(const std::vector<std::string>& extra) {
    std::map<std::string, std::string> entries;
    // Keyed by the text before the first '=': with "A=1" inherited and "A=2" in `extra`, the
    // second overwrites the first. An entry without '=' is its own key.
    const auto put = [&](const std::string& entry) {
        entries[entry.substr(0, entry.find('='))] = entry;
    };
    for (char** e = environ; *e; ++e)
        put(*e);
    for (const std::string& e : extra)
        put(e);
    CStrings env;
    for (auto& [name, entry] : entries)
        env.texts.push_back(entry);
    return env;
}

int ExitCode(int status) {
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

ProcessRun RunProcess(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment) {
    ProcessRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;

    CStrings argv = Argv(program, args);
    CStrings env = Environment(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.Finish(), env.Finish());
    posix_spawn_file_actions_destroy(&actions);
    // While this process kept its copy of the write end open, read would never return 0 and the
    // loop below would not end.
    close(fds[1]);
    if (spawned != 0) {
        close(fds[0]);
        return run;
    }

    std::array<char, 4096> buffer{};
    for (;;) {
        const ssize_t n = read(fds[0], buffer.data(), buffer.size());
        if (n > 0) {
            run.output.append(buffer.data(), static_cast<size_t>(n));
        } else if (n == 0 || errno != EINTR) {
            break;
        }
    }
    close(fds[0]);
    int status = 0;
    struct rusage usage {};
    while (wait4(pid, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    run.exitCode = ExitCode(status);
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

BackgroundProcess::BackgroundProcess(const std::string& program,
                                     const std::vector<std::string>& args,
                                     const std::filesystem::path& outputFile) {
    // Built before the fork: another thread may hold the allocator's lock at that moment, and in
    // the child nobody would ever release it.
    CStrings argv = Argv(program, args);
    char** argvPointers = argv.Finish();
    const std::string output = outputFile.string();
    const pid_t parent = getpid();
    pid_ = fork();
    if (pid_ != 0) return;
    // The child: only calls that are safe after a fork of a threaded process, then exec.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != parent) _exit(126);  // the test ended before the line above ran
    // O_CLOEXEC drops this descriptor at exec, while the dup2 copies stay open. If the open fails,
    // the program still runs with the output it inherited.
    const int fd = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd >= 0) {
        dup2(fd, STDOUT_FILENO);
        dup2(fd, STDERR_FILENO);
    }
    execv(program.c_str(), argvPointers);
    _exit(127);
}

BackgroundProcess::~BackgroundProcess() {
    if (Running()) Stop(SIGTERM);
}

bool BackgroundProcess::Running() {
    // A kept code of 0 also counts as ended. Asking waitpid again after the child is reaped would
    // fail and replace that code with -1.
    if (pid_ <= 0 || exitCode_) return false;
    int status = 0;
    pid_t r = 0;
    while ((r = waitpid(pid_, &status, WNOHANG)) < 0 && errno == EINTR) {
    }
    if (r == 0) return true;
    exitCode_ = r == pid_ ? ExitCode(status) : -1;
    return false;
}

void BackgroundProcess::Stop(int signal) {
    // Running also reaps a child that has already ended, so the signal cannot hit another process
    // given the freed pid. The wait below has no time limit.
    if (!Running()) return;
    kill(pid_, signal);
    int status = 0;
    while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    exitCode_ = ExitCode(status);
}

LinesRun RunKillingAfter(const std::string& program, const std::vector<std::string>& args,
                         const std::function<bool(const std::string& line)>& killNow) {
    LinesRun run;
    int fds[2];
    if (pipe(fds) != 0) return run;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    CStrings argv = Argv(program, args);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.Finish(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return run;
    }
    std::string pending;
    char buffer[256];
    ssize_t n;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) {
        pending.append(buffer, static_cast<size_t>(n));
        // A read may stop inside a line: of "a\nb", "a" is handed over and "b" waits in `pending`.
        // After the kill, lines still in the pipe are collected without asking killNow.
        for (size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1)) {
            run.lines.push_back(pending.substr(0, nl));
            if (!run.killed && killNow(run.lines.back())) {
                kill(pid, SIGKILL);
                run.killed = true;
            }
        }
    }
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (WIFEXITED(status)) run.exitCode = WEXITSTATUS(status);
    // A child that exited before the signal took effect is reported by its exit code, not as
    // killed.
    run.killed = run.killed && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

}  // namespace testing_support
