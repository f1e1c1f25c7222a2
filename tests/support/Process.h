// Process: runs a program to its end with an argument vector (no shell), in this process's
// environment with some variables set, and reads what it prints.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace testing_support {

struct ProcessRun {
    /// The exit code; -1 when the program could not start or did not exit normally.
    int exitCode = -1;
    /// Standard output and standard error together, in the order written.
    std::string output;
};

/// Variables of the program's environment, name and value, set over this process's own.
using EnvironmentList = std::vector<std::pair<std::string, std::string>>;

[[nodiscard]] ProcessRun RunProcess(const std::string& program,
                                    const std::vector<std::string>& args,
                                    const EnvironmentList& environment = {});

}  // namespace testing_support
