#include "core/data/PrefsKey.h"
#include "engine/prefs/PrefsStore.h"
#include "support/ReadWholeFile.h"
#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

using TestSupport::ReadWholeFile;
using TestSupport::RunProcess;
using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// The program's full path if it is on PATH.
std::optional<fs::path> FindOnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const fs::path candidate = fs::path(dir.empty() ? "." : dir) / program;
        if (access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

/// Polls until `done` holds or the limit passes; generous limits keep it calm under a loaded machine.
template <class Condition>
bool WaitUntil(Condition done, Clock::duration limit, Clock::duration step = 200ms)
{
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(step);
    }
    return true;
}

/// A child process that is always gone when the guard is: killed and reaped on destruction, and
/// killed by the kernel too should the test process die first.
class ChildGuard {
public:
    /// Starts `program` with `args`, the environment plus `env`, stdout and stderr into `output`.
    /// `inheritFd`, if not -1, stays open in the child; every other descriptor above 2 is closed there.
    ChildGuard(const fs::path& program, const std::vector<std::string>& args,
               const std::map<std::string, std::string>& env, const fs::path& output, int inheritFd = -1)
    {
        // Everything the child needs is built before the fork.
        std::vector<std::string> argStrings{program.string()};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<std::string> envStrings;
        for (char** e = environ; *e; ++e) {
            const std::string entry(*e);
            if (!env.count(entry.substr(0, entry.find('=')))) {
                envStrings.push_back(entry);
            }
        }
        for (const auto& [key, value] : env) {
            envStrings.push_back(key + "=" + value);
        }
        std::vector<char*> argv;
        for (std::string& s : argStrings) {
            argv.push_back(s.data());
        }
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& s : envStrings) {
            envp.push_back(s.data());
        }
        envp.push_back(nullptr);
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        const pid_t parent = getpid();

        _pid = fork();
        if (_pid == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            if (getppid() != parent) {
                _exit(127);
            }
            if (out >= 0) {
                dup2(out, STDOUT_FILENO);
                dup2(out, STDERR_FILENO);
            }
            const int maxFd = static_cast<int>(sysconf(_SC_OPEN_MAX));
            for (int fd = 3; fd < std::min(maxFd, 1024); ++fd) {
                if (fd != inheritFd) {
                    close(fd);
                }
            }
            execve(argv[0], argv.data(), envp.data());
            _exit(127);
        }
        if (out >= 0) {
            close(out);
        }
    }
    ~ChildGuard()
    {
        if (Running()) {
            kill(_pid, SIGKILL);
            waitpid(_pid, nullptr, 0);
        }
    }
    ChildGuard(const ChildGuard&) = delete;
    ChildGuard& operator=(const ChildGuard&) = delete;

    bool Started() const { return _pid > 0; }
    pid_t Pid() const { return _pid; }

    bool Running()
    {
        if (_pid <= 0 || _status) {
            return false;
        }
        int status = 0;
        if (waitpid(_pid, &status, WNOHANG) == _pid) {
            _status = status;
            return false;
        }
        return true;
    }

    void Signal(int signal)
    {
        if (Running()) {
            kill(_pid, signal);
        }
    }

    /// The wait status once the child has ended within `limit`.
    std::optional<int> WaitForExit(Clock::duration limit)
    {
        WaitUntil([this] { return !Running(); }, limit, 100ms);
        return _status;
    }

private:
    pid_t _pid = -1;
    std::optional<int> _status;
};

/// A private X server on a display number it picks itself, so parallel runs never collide.
class VirtualDisplay {
public:
    VirtualDisplay(const fs::path& xvfb, const fs::path& log, int width, int height)
    {
        int fds[2];
        if (pipe(fds) != 0) {
            return;
        }
        fcntl(fds[0], F_SETFD, FD_CLOEXEC);
        _server.emplace(xvfb,
                        std::vector<std::string>{"-displayfd", std::to_string(fds[1]), "-screen", "0",
                                                 std::to_string(width) + "x" + std::to_string(height) + "x24",
                                                 "-nolisten", "tcp", "-noreset"},
                        std::map<std::string, std::string>{}, log, fds[1]);
        close(fds[1]);
        // The server writes its display number once it accepts clients.
        std::string number;
        const auto deadline = Clock::now() + 60s;
        while (Clock::now() < deadline && number.find('\n') == std::string::npos) {
            pollfd p{fds[0], POLLIN, 0};
            if (poll(&p, 1, 500) > 0) {
                char buffer[32];
                const ssize_t n = read(fds[0], buffer, sizeof buffer);
                if (n <= 0) {
                    break;
                }
                number.append(buffer, static_cast<std::size_t>(n));
            }
        }
        close(fds[0]);
        if (number.find('\n') != std::string::npos) {
            _name = ":" + number.substr(0, number.find('\n'));
        }
    }
    ~VirtualDisplay()
    {
        if (_server) {
            _server->Signal(SIGTERM);
            _server->WaitForExit(10s);
        }
    }

    /// ":N", or empty if the server did not come up.
    const std::string& Name() const { return _name; }

private:
    std::optional<ChildGuard> _server;
    std::string _name;
};

/// Each analytics line of `events.jsonl` whose event is `name`.
std::vector<std::string> EventLines(const fs::path& events, const std::string& name)
{
    std::vector<std::string> lines;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
        if (line.find("\"event\":\"" + name + "\"") != std::string::npos) {
            lines.push_back(line);
        }
    }
    return lines;
}

class WindowMousePlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        root = fs::temp_directory_path() / ("spirel-window-play-" + std::to_string(random()));
        dataDir = root / "data";
        fs::create_directories(dataDir);
    }
    void TearDown() override { fs::remove_all(root); }

    /// Runs one xdotool command line on the display; its output, or empty on failure.
    std::string XDo(const std::string& arguments) const
    {
        const auto run = RunProcess("DISPLAY=" + display + " xdotool " + arguments);
        return run.exitCode == 0 ? run.output : std::string{};
    }

    /// The first visible window of process `pid`; empty while it shows none.
    std::string WindowOf(pid_t pid) const
    {
        std::istringstream found(XDo("search --onlyvisible --pid " + std::to_string(pid)));
        std::string window;
        std::getline(found, window);
        return window;
    }

    struct Size {
        int width = 0;
        int height = 0;
    };
    /// The size of `window` in pixels; zero where it cannot be read.
    Size SizeOf(const std::string& window) const
    {
        std::map<std::string, int> geometry;
        std::istringstream shell(XDo("getwindowgeometry --shell " + window));
        for (std::string line; std::getline(shell, line);) {
            const auto eq = line.find('=');
            if (eq != std::string::npos) {
                geometry[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
            }
        }
        return {geometry["WIDTH"], geometry["HEIGHT"]};
    }

    fs::path root;
    fs::path dataDir;
    std::string display;
};

} // namespace

TEST_F(WindowMousePlayTest, TheMouseStartsARaceDragsTheStepAndTheEndScreensButtonLeadsToTheNextRace)
{
    const auto xvfb = FindOnPath("Xvfb");
    const auto xdotool = FindOnPath("xdotool");
    if (!xvfb || !xdotool) {
        GTEST_SKIP() << "needs Xvfb and xdotool on PATH (tools/setup-deps.sh installs them)";
    }
    constexpr int ScreenWidth = 540;
    constexpr int ScreenHeight = 960;
    VirtualDisplay server(*xvfb, root / "xvfb.log", ScreenWidth, ScreenHeight);
    ASSERT_FALSE(server.Name().empty()) << "Xvfb did not start:\n" << ReadWholeFile(root / "xvfb.log");
    display = server.Name();

    // In the sanitizer build, Mesa leaks a few bytes at exit with no stack to suppress by, so the windowed
    // game runs with every check but the leak check; other settings pass through.
    const char* sanitizer = std::getenv("ASAN_OPTIONS");
    const std::string asanOptions = (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "") + "detect_leaks=0";
    const fs::path output = root / "spirel.out";
    ChildGuard spirel(SPIREL_EXECUTABLE, {"--data-dir", dataDir.string(), "--seed", "3"},
                      {{"DISPLAY", display},
                       {"SDL_VIDEODRIVER", "x11"},
                       {"SDL_AUDIODRIVER", "dummy"},
                       {"SPIREL_PROBE_HOST", "127.0.0.1"},
                       {"ASAN_OPTIONS", asanOptions}},
                      output);
    ASSERT_TRUE(spirel.Started());
    auto context = [&] { return "\nspirel said:\n" + ReadWholeFile(output); };

    std::string window;
    ASSERT_TRUE(WaitUntil(
        [&] {
            window = WindowOf(spirel.Pid());
            return !window.empty() || !spirel.Running();
        },
        90s))
        << "no window appeared" << context();
    ASSERT_FALSE(window.empty()) << "spirel ended before showing a window, wait status "
                                 << spirel.WaitForExit(0s).value_or(-1) << context();
    // The window shows before the game names its driver in the log, so the line may follow a moment later.
    EXPECT_TRUE(WaitUntil([&] { return ReadWholeFile(output).find("'x11' video driver") != std::string::npos; }, 30s))
        << context();

    // The buttons sit bottom-centre, 460 reference units up, scaled by the smaller of the two ratios to
    // the 1080x1920 canvas; taken from the real window size so a different size still hits them.
    const Size size = SizeOf(window);
    const int width = size.width;
    const int height = size.height;
    ASSERT_GT(width, 0) << context();
    ASSERT_GT(height, 0) << context();
    const float scale = std::min(width / 1080.0f, height / 1920.0f);
    const std::string buttonCentre =
        std::to_string(width / 2) + " " + std::to_string(height - static_cast<int>(460.0f * scale));
    const std::string click = "mousemove --window " + window + " " + buttonCentre + " click 1";

    const fs::path events = dataDir / "events.jsonl";
    auto starts = [&] { return EventLines(events, "level_start").size(); };
    auto finishes = [&] { return EventLines(events, "level_finish").size(); };

    // The game scene loads after the boot; clicking until the race starts waits that out. A click that
    // lands while the race already runs is only a short hold.
    ASSERT_TRUE(WaitUntil(
        [&] {
            XDo(click);
            return starts() >= 1 || !spirel.Running();
        },
        120s, 1500ms))
        << "PLAY never started a race" << context();
    ASSERT_EQ(starts(), 1u) << context();

    // Hold and drag up and down, letting go between strokes, until the race is decided. The strokes stay
    // above the buttons' spot, so a stroke cut short by the end screen presses nothing on it.
    const int x = width / 2;
    const int middle = height * 6 / 10;
    std::string stroke = "mousemove --window " + window + " " + std::to_string(x) + " " + std::to_string(middle) +
                         " mousedown 1";
    for (int offset : {-50, -100, -50, 0, 50, 100, 50, 0}) {
        stroke += " sleep 0.1 mousemove --window " + window + " " + std::to_string(x) + " " +
                  std::to_string(middle + offset);
    }
    stroke += " sleep 0.1 mouseup 1";
    ASSERT_TRUE(WaitUntil(
        [&] {
            XDo(stroke);
            return finishes() >= 1 || !spirel.Running();
        },
        240s, 300ms))
        << "the race never finished" << context();
    const std::vector<std::string> finished = EventLines(events, "level_finish");
    ASSERT_EQ(finished.size(), 1u) << context();
    const bool won = finished[0].find("\"result\":\"win\"") != std::string::npos;
    EXPECT_TRUE(won || finished[0].find("\"result\":\"lose\"") != std::string::npos) << finished[0];

    // Next (or restart) sits where PLAY does: one click returns to the main menu, the next starts again.
    ASSERT_TRUE(WaitUntil(
        [&] {
            XDo(click);
            return starts() >= 2 || !spirel.Running();
        },
        120s, 1500ms))
        << "the end screen's button did not lead to a new race" << context();
    const std::vector<std::string> started = EventLines(events, "level_start");
    ASSERT_EQ(started.size(), 2u) << context();
    // A win raised the stored level, so the next race is numbered one higher.
    EXPECT_NE(started[1].find("\"level_number\":" + std::to_string(won ? 2 : 1)), std::string::npos)
        << started[1];

    // SDL turns the terminate signal into a quit, as closing the window does.
    spirel.Signal(SIGTERM);
    const std::optional<int> status = spirel.WaitForExit(60s);
    ASSERT_TRUE(status.has_value()) << "spirel did not end after SIGTERM" << context();
    ASSERT_TRUE(WIFEXITED(*status)) << "spirel died of signal " << WTERMSIG(*status) << context();
    EXPECT_EQ(WEXITSTATUS(*status), 0) << context();
    EXPECT_NE(ReadWholeFile(output).find("frames in the window"), std::string::npos) << context();

    ASSERT_TRUE(fs::exists(dataDir / "prefs.sqlite3"));
    const auto store = Engine::PrefsStore::OpenFile(dataDir / "prefs.sqlite3");
    EXPECT_EQ(store->GetInt(Nimbra::ToString(Nimbra::PrefsKey::LevelCount_d_int)), 2);
    EXPECT_EQ(store->GetInt(Nimbra::ToString(Nimbra::PrefsKey::Level_d_int)), won ? 1 : 0);
}

namespace {

/// The game in its window on a private virtual display, for the tests below: started, its window found
/// and measured. A test that cannot have Xvfb and xdotool skips.
class WindowGame : public WindowMousePlayTest {
protected:
    std::optional<ChildGuard> spirel;
    std::optional<VirtualDisplay> server;
    std::string window;
    int width = 0;
    int height = 0;
    fs::path output;

    bool HaveTools()
    {
        xvfb = FindOnPath("Xvfb");
        return xvfb && FindOnPath("xdotool");
    }
    std::string Said() const { return "\nspirel said:\n" + ReadWholeFile(output); }

    /// Starts the game with `args` (plus the data dir) and waits for its window and the game scene.
    void Launch(const std::vector<std::string>& args)
    {
        if (!server) {
            server.emplace(*xvfb, root / "xvfb.log", 540, 960);
            ASSERT_FALSE(server->Name().empty()) << "Xvfb did not start:\n" << ReadWholeFile(root / "xvfb.log");
            display = server->Name();
        }
        const char* sanitizer = std::getenv("ASAN_OPTIONS");
        const std::string asanOptions = (sanitizer && *sanitizer ? std::string(sanitizer) + ":" : "") + "detect_leaks=0";
        output = root / ("spirel-" + std::to_string(++runs) + ".out");
        std::vector<std::string> all{"--data-dir", dataDir.string()};
        all.insert(all.end(), args.begin(), args.end());
        spirel.reset();
        fs::remove(dataDir / "events.jsonl");
        spirel.emplace(SPIREL_EXECUTABLE, all,
                       std::map<std::string, std::string>{{"DISPLAY", display},
                                                          {"SDL_VIDEODRIVER", "x11"},
                                                          {"SDL_AUDIODRIVER", "dummy"},
                                                          {"SPIREL_PROBE_HOST", "127.0.0.1"},
                                                          {"ASAN_OPTIONS", asanOptions}},
                       output);
        ASSERT_TRUE(spirel->Started());
        window.clear();
        ASSERT_TRUE(WaitUntil(
            [&] {
                window = WindowOf(spirel->Pid());
                return !window.empty() || !spirel->Running();
            },
            90s))
            << "no window appeared" << Said();
        ASSERT_FALSE(window.empty()) << "spirel ended before showing a window" << Said();
        const Size size = SizeOf(window);
        width = size.width;
        height = size.height;
        ASSERT_GT(width, 0) << Said();
        // The game scene is up once its social SDK activation is written.
        ASSERT_TRUE(WaitUntil([&] { return ReadWholeFile(dataDir / "events.jsonl").find("activate_app") != std::string::npos; },
                              90s))
            << "the game scene never loaded" << Said();
    }

    /// A click at a point of the 1080x1920 reference canvas, measured from the top left (the window
    /// keeps the portrait shape, so one scale serves both axes).
    void ClickAt(float x, float yFromTop)
    {
        const float scale = std::min(width / 1080.0f, height / 1920.0f);
        const float offsetX = (width - 1080.0f * scale) * 0.5f;
        const float offsetY = (height - 1920.0f * scale) * 0.5f;
        XDo("mousemove --window " + window + " " + std::to_string(static_cast<int>(offsetX + x * scale)) + " " +
            std::to_string(static_cast<int>(offsetY + yFromTop * scale)) + " mousedown 1 sleep 0.15 mouseup 1 sleep 0.4");
    }

    void Quit()
    {
        spirel->Signal(SIGTERM);
        const std::optional<int> status = spirel->WaitForExit(60s);
        ASSERT_TRUE(status.has_value()) << "spirel did not end after SIGTERM" << Said();
        EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << Said();
    }

    /// A stored value read while the game may still hold the store open.
    std::optional<double> Stored(const std::string& key, bool isFloat) const
    {
        if (!fs::exists(dataDir / "prefs.sqlite3")) {
            return std::nullopt;
        }
        const auto store = Engine::PrefsStore::OpenFile(dataDir / "prefs.sqlite3");
        if (!store->HasKey(key)) {
            return std::nullopt;
        }
        return isFloat ? static_cast<double>(store->GetFloat(key, -1.0f)) : static_cast<double>(store->GetInt(key, -1));
    }

    std::optional<fs::path> xvfb;
    int runs = 0;
};

// Where the screens' controls sit on the reference canvas, from the top left.
constexpr float MenuSettingsX = 170.0f, MenuSettingsY = 100.0f;
constexpr float SoundX = 540.0f, SoundY = 700.0f;
constexpr float HapticsX = 540.0f, HapticsY = 1140.0f;

} // namespace

TEST_F(WindowGame, TheAutopilotPlaysTheWindowAsOffscreenAndWinsARace)
{
    if (!HaveTools()) {
        GTEST_SKIP() << "needs Xvfb and xdotool on PATH (tools/setup-deps.sh installs them)";
    }
    // A sharp autopilot: a window under the sanitizers draws few frames a second, and a race is long.
    ASSERT_NO_FATAL_FAILURE(Launch({"--autoplay", "--seed", "3", "--skill", "1"}));
    const fs::path events = dataDir / "events.jsonl";
    auto won = [&] {
        for (const std::string& line : EventLines(events, "level_finish")) {
            if (line.find("\"result\":\"win\"") != std::string::npos) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(WaitUntil([&] { return won() || !spirel->Running(); }, 600s))
        << "no race won in the window; races started: " << EventLines(events, "level_start").size() << Said();
    EXPECT_TRUE(won()) << Said();
    ASSERT_NO_FATAL_FAILURE(Quit());
    EXPECT_GE(Stored("Level_d_int", false).value_or(0), 1.0);
}

TEST_F(WindowGame, SoundAndHapticsSwitchedOffWithTheMouseStayOffAfterARestart)
{
    if (!HaveTools()) {
        GTEST_SKIP() << "needs Xvfb and xdotool on PATH (tools/setup-deps.sh installs them)";
    }
    // First run: the main menu's SETTINGS, then SOUND and HAPTICS off.
    ASSERT_NO_FATAL_FAILURE(Launch({"--seed", "3"}));
    // A click the game has not taken in yet (a loaded machine) is tried again, but only once the last
    // one has had time to land, so no switch is flipped twice.
    auto clickUntil = [&](std::function<void()> clicks, std::function<bool()> done) {
        return WaitUntil(
            [&] {
                clicks();
                return WaitUntil(done, 4s) || !spirel->Running();
            },
            90s, 0ms);
    };
    ASSERT_TRUE(clickUntil(
        [&] {
            ClickAt(MenuSettingsX, MenuSettingsY);
            ClickAt(SoundX, SoundY);
        },
        [&] { return Stored("MasterVolume_d_float", true).has_value(); }))
        << Said();
    ASSERT_TRUE(clickUntil([&] { ClickAt(HapticsX, HapticsY); },
                           [&] { return Stored("Haptics_d_int", false).has_value(); }))
        << Said();
    EXPECT_EQ(Stored("MasterVolume_d_float", true), 0.0);
    EXPECT_EQ(Stored("Haptics_d_int", false), 0.0);
    EXPECT_FALSE(Stored("MusicVolume_d_float", true).has_value());
    ASSERT_NO_FATAL_FAILURE(Quit());

    // Second run: the screen starts from what was stored, so one press on SOUND turns it back on, and
    // haptics and music keep their state.
    ASSERT_NO_FATAL_FAILURE(Launch({"--seed", "3"}));
    EXPECT_TRUE(clickUntil(
        [&] {
            ClickAt(MenuSettingsX, MenuSettingsY);
            ClickAt(SoundX, SoundY);
        },
        [&] { return Stored("MasterVolume_d_float", true) != 0.0; }))
        << Said();
    EXPECT_EQ(Stored("MasterVolume_d_float", true), 1.0) << "sound read as on after the restart";
    EXPECT_EQ(Stored("Haptics_d_int", false), 0.0);
    EXPECT_FALSE(Stored("MusicVolume_d_float", true).has_value());
    ASSERT_NO_FATAL_FAILURE(Quit());
}
