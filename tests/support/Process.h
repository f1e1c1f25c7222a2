// Process: runs a program to its end with an argument vector (no shell) and reads what it
// prints.
#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct ProcessRun {
    /// The exit code; -1 when the program could not start or did not exit normally.
    int exitCode = -1;
    /// Standard output and standard error together, in the order written.
    std::string output;
};

[[nodiscard]] ProcessRun RunProcess(const std::string& program,
                                    const std::vector<std::string>& args);

}  // namespace testing_support
