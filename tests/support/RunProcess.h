#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

namespace TestSupport {

struct ProcessResult {
    int exitCode = -1;
    /// Standard output and standard error together.
    std::string output;
};

/// Runs a shell command line and collects what it printed and how it exited.
inline ProcessResult RunProcess(const std::string& commandLine)
{
    ProcessResult result;
    FILE* pipe = popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) {
        result.output.append(buffer.data(), n);
    }
    int status = pclose(pipe);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace TestSupport
