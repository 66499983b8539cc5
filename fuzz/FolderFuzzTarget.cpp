#include "fuzz/FolderFuzzTarget.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef SPIREL_FUZZ_CONTENT_DIR
#define SPIREL_FUZZ_CONTENT_DIR "content"
#endif
#ifndef SPIREL_FUZZ_GAME_EXECUTABLE
#define SPIREL_FUZZ_GAME_EXECUTABLE "spirel"
#endif

namespace Fuzz {
namespace {

namespace fs = std::filesystem;

// Far past a check and a race (well under ten seconds in the sanitizer build): a run this long hangs.
constexpr int TimeoutSeconds = 120;

struct Run {
    int exitCode = -1;
    std::string output;
};

/// The game's executable: $SPIREL_FUZZ_GAME, else the one this target was built beside.
std::string Game()
{
    const char* fromEnvironment = std::getenv("SPIREL_FUZZ_GAME");
    return fromEnvironment && *fromEnvironment ? fromEnvironment : SPIREL_FUZZ_GAME_EXECUTABLE;
}

std::string Quote(const std::string& text) { return "'" + text + "'"; }

/// Runs the game with `arguments` under a time-out; 124 and up are the time-out's and signals' codes.
Run RunGame(const std::string& arguments)
{
    // The connectivity probe stays on this machine.
    const std::string command = "SPIREL_PROBE_HOST=127.0.0.1 timeout -k 5 " + std::to_string(TimeoutSeconds) + " " +
                                Quote(Game()) + " " + arguments + " 2>&1";
    Run run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        run.output = "cannot start " + command;
        return run;
    }
    std::array<char, 4096> buffer{};
    for (;;) {
        const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe);
        if (n > 0) {
            run.output.append(buffer.data(), n);
            continue;
        }
        // libFuzzer's time-out alarm interrupts the read: stopping here would leave the game writing
        // into a closed pipe (SIGPIPE), a fault of ours, not the game's.
        if (std::ferror(pipe) && errno == EINTR) {
            std::clearerr(pipe);
            continue;
        }
        break;
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    return run;
}

/// The shipped content's files, relative to its root, sorted.
const std::vector<std::string>& ShippedFiles()
{
    static const std::vector<std::string> files = [] {
        std::vector<std::string> list;
        for (const auto& entry : fs::recursive_directory_iterator(SPIREL_FUZZ_CONTENT_DIR)) {
            if (entry.is_regular_file()) {
                list.push_back(entry.path().lexically_relative(SPIREL_FUZZ_CONTENT_DIR).generic_string());
            }
        }
        std::sort(list.begin(), list.end());
        return list;
    }();
    return files;
}

/// A scratch folder per process, emptied before each input and removed at exit.
class Scratch {
public:
    Scratch() : _path(fs::temp_directory_path() / ("spirel-fuzz-folder-" + std::to_string(::getpid()))) {}
    ~Scratch()
    {
        std::error_code ignored;
        fs::remove_all(_path, ignored);
    }
    const fs::path& Path() const { return _path; }

private:
    fs::path _path;
};

const fs::path& ScratchPath()
{
    static Scratch scratch;
    return scratch.Path();
}

/// What a sound run never prints.
bool Sanitizer(const std::string& output)
{
    return output.find("Sanitizer") != std::string::npos || output.find("runtime error:") != std::string::npos;
}

std::string Tail(const std::string& output)
{
    constexpr std::size_t Shown = 1500;
    return output.size() > Shown ? "..." + output.substr(output.size() - Shown) : output;
}

} // namespace

std::string PlayContentFolder(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t newline = input.find('\n');
    std::string selector(input.substr(0, std::min(newline, input.size())));
    const std::string_view text = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);

    char operation = 'w';
    if (!selector.empty() && (selector.front() == '-' || selector.front() == '@')) {
        operation = selector.front();
        selector.erase(0, 1);
    }
    const std::vector<std::string>& files = ShippedFiles();
    if (files.empty()) {
        return "no shipped content under " SPIREL_FUZZ_CONTENT_DIR;
    }
    std::string file = selector;
    if (std::find(files.begin(), files.end(), selector) == files.end()) {
        file = files[std::hash<std::string>{}(selector) % files.size()];
    }

    const fs::path root = ScratchPath();
    const fs::path content = root / "content";
    std::error_code ignored;
    fs::remove_all(root, ignored);
    fs::create_directories(root / "data");
    fs::copy(SPIREL_FUZZ_CONTENT_DIR, content, fs::copy_options::recursive);
    const fs::path target = content / file;
    fs::remove(target, ignored);
    if (operation == '@') {
        fs::create_symlink(target.filename(), target, ignored);
    } else if (operation == 'w') {
        std::ofstream(target, std::ios::binary | std::ios::trunc).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    const std::string folders = " --content-dir " + Quote(content.string()) + " --data-dir " + Quote((root / "data").string());
    const Run check = RunGame("--check-content --seed 1" + folders);
    const std::string what = std::string(operation == 'w' ? "written " : operation == '-' ? "removed " : "looped ") + file;
    if (Sanitizer(check.output) || (check.exitCode != 0 && check.exitCode != 1)) {
        return what + ": the check ended with code " + std::to_string(check.exitCode) + ":\n" + Tail(check.output);
    }
    if (check.exitCode == 1) {
        if (check.output.find("error: ") == std::string::npos) {
            return what + ": the check failed without naming an error:\n" + Tail(check.output);
        }
        return {};
    }
    // Passed: a race of its own must start and end.
    const Run race = RunGame("--headless --autoplay --races 1 --seed 2" + folders);
    if (race.exitCode != 0 || Sanitizer(race.output)) {
        return what + ": passed the check, then the race ended with code " + std::to_string(race.exitCode) + ":\n" +
               Tail(race.output);
    }
    return {};
}

} // namespace Fuzz
