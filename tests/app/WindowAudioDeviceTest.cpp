// The window mode plays on the machine's sound device. A private sound server with a virtual output
// (PulseAudio's null sink, recorded from its monitor) stands in for the speakers, so what the game
// plays through SDL is heard for real; without any device, the window falls back to SDL's dummy driver.

#include "support/ReadWholeFile.h"
#include "support/RunProcess.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

using TestSupport::ReadWholeFile;

/// A child process started with extra environment, ended by its own id.
class Child {
public:
    // Both vectors of pointers borrow the strings' own buffers, so the strings must be final
    // before the first data() call and outlive the spawn. Taking argv by value gives the writable
    // characters that the char* array needs.
    Child(std::vector<std::string> argv, const std::vector<std::string>& extraEnvironment, const std::filesystem::path& output)
    {
        // The extra entries go ahead of the inherited ones because a usual getenv returns the
        // first match: with two HOME entries, the child sees the test's directory.
        std::vector<std::string> environment = extraEnvironment;
        for (char** e = environ; *e; ++e) {
            environment.emplace_back(*e);
        }
        std::vector<char*> args;
        for (std::string& a : argv) {
            args.push_back(a.data());
        }
        args.push_back(nullptr);
        std::vector<char*> envp;
        for (std::string& e : environment) {
            envp.push_back(e.data());
        }
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Order matters: stdout is pointed at the file first, then stderr is duplicated from it.
        // The other way round, stderr would stay on the test's own stdout.
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        // The call returns an error number instead of setting errno, and may leave the pid
        // unspecified on failure, hence the reset to -1.
        if (posix_spawnp(&_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0) {
            _pid = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() { Stop(); }
    // A copy would hold the same pid, and both destructors would signal and wait for it.
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    // True once the spawn has succeeded and until Stop(); it does not tell whether the program is
    // ready or still running.
    bool Started() const { return _pid > 0; }
    // Waiting after the signal reaps the child and ensures it has finished with its output files.
    // Clearing the pid makes a second call, such as the destructor's after an explicit stop, do
    // nothing instead of signalling a reused pid.
    void Stop()
    {
        if (_pid > 0) {
            kill(_pid, SIGTERM);
            int status = 0;
            waitpid(_pid, &status, 0);
            _pid = -1;
        }
    }

private:
    pid_t _pid = -1;
};

bool OnPath(const std::string& program)
{
    // "command -v" is a shell lookup that fails when the name is not found, so the program itself
    // is not started.
    return TestSupport::RunProcess("command -v " + program).exitCode == 0;
}

class WindowAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::random_device random;
        dir = std::filesystem::temp_directory_path() / ("spirel-window-audio-" + std::to_string(random()));
        std::filesystem::create_directories(dir / "data");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    /// The window mode on SDL's offscreen video driver (no display needed) for `frames` frames, the sound
    /// driver left for SDL to choose; its log.
    std::string RunWindow(const std::string& environment, int frames)
    {
        // An inherited SDL_AUDIODRIVER would force a driver, so it is unset. The environment
        // argument is a run of NAME=value words separated by spaces, placed before the executable
        // for env to apply.
        const auto run = TestSupport::RunProcess("env -u SDL_AUDIODRIVER SDL_VIDEODRIVER=offscreen " + environment + " " +
                                                 SPIREL_EXECUTABLE + " --frames " + std::to_string(frames) +
                                                 " --seed 1 --data-dir " + (dir / "data").string());
        // These checks do not stop the function, so the log is still returned for the caller's own
        // messages.
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_NE(run.output.find("frames in the window"), std::string::npos) << "not the window mode:\n" << run.output;
        return ReadWholeFile(dir / "data" / "spirel.log");
    }

    std::filesystem::path dir;
};

TEST_F(WindowAudioDeviceTest, TheWindowPlaysThroughTheMachinesSoundDeviceWithAShortBuffer)
{
    ASSERT_TRUE(OnPath("pulseaudio") && OnPath("parec") && OnPath("pactl"))
        << "the sound server stand-in is missing: tools/setup-deps.sh installs pulseaudio and pulseaudio-utils";
    const std::string socket = (dir / "native").string();
    const std::vector<std::string> serverEnvironment = {"HOME=" + dir.string(), "XDG_RUNTIME_DIR=" + dir.string(),
                                                        "PULSE_SERVER=unix:" + socket};
    // With -n the default startup script is skipped, leaving just the two modules loaded here.
    // Staying in the foreground keeps the server under the pid that Child holds, and the idle time
    // of -1 stops it from exiting while no client is connected. It is declared before the
    // recorder, so if an assertion ends the test early, the recorder is destroyed first.
    Child server({"pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--disable-shm=yes", "--use-pid-file=no",
                  "-L", "module-null-sink sink_name=spirel_speakers rate=48000",
                  "-L", "module-native-protocol-unix socket=" + socket + " auth-anonymous=1"},
                 serverEnvironment, dir / "server.log");
    ASSERT_TRUE(server.Started());
    const std::string client = "HOME=" + dir.string() + " XDG_RUNTIME_DIR=" + dir.string() + " PULSE_SERVER=unix:" + socket;
    bool ready = false;
    // A started process may not be listening yet, so the server is polled: up to 100 tries with
    // 100 ms pauses, about ten seconds plus the time pactl takes.
    for (int i = 0; i < 100 && !ready; ++i) {
        ready = TestSupport::RunProcess("env " + client + " pactl info").exitCode == 0;
        if (!ready) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
    }
    ASSERT_TRUE(ready) << ReadWholeFile(dir / "server.log");

    // Record what reaches the speakers while the game runs its main menu, music playing.
    const std::filesystem::path recording = dir / "speakers.raw";
    Child recorder({"parec", "-d", "spirel_speakers.monitor", "--format=s16le", "--rate=48000", "--channels=2", "--raw",
                    "--file-format=raw", recording.string()},
                   serverEnvironment, dir / "recorder.log");
    ASSERT_TRUE(recorder.Started());
    const std::string log = RunWindow(client, 150);
    // The recorder is stopped while its server is still up, and has exited before the recording is
    // read below.
    recorder.Stop();
    server.Stop();

    std::smatch found;
    // The single capture group is the buffer length in milliseconds: "(21 ms)" yields 21, which
    // passes the limit of 30. The match refers into log, which must therefore stay alive while
    // found is used.
    ASSERT_TRUE(std::regex_search(log, found, std::regex("Audio on SDL's 'pulseaudio' driver: [0-9]+ Hz, [0-9]+ channels, "
                                                         "buffer of [0-9]+ frames \\(([0-9]+) ms\\)")))
        << "the window did not open the sound device:\n" << log;
    EXPECT_LE(std::stoi(found[1].str()), 30) << "the device buffer delays every sound by that much";

    std::ifstream in(recording, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    // Counts 16-bit samples over both channels, so 48000 of them are 24000 stereo frames, half a
    // second at 48000 Hz. The check below also keeps the later division away from zero.
    const std::size_t count = bytes.size() / 2;
    ASSERT_GT(count, 48000u) << "less than half a second recorded";
    double sum = 0.0;
    int peak = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::int16_t s = 0;
        // Copying the two bytes avoids reading a char buffer through an int16_t pointer; the
        // host's byte order must match the little-endian recording.
        std::memcpy(&s, bytes.data() + 2 * i, 2);
        sum += static_cast<double>(s) * s;
        // Widening to int first lets -32768 become 32768, which has no 16-bit form.
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    }
    // Scaled so that 1.0 is full scale; the threshold of 0.005 is then an RMS of about 164 sample
    // steps.
    const double rms = std::sqrt(sum / static_cast<double>(count)) / 32768.0;
    EXPECT_GT(rms, 0.005) << "the speakers stayed silent";
    EXPECT_LT(peak, 32767) << "the sound reached full scale";
}

// PULSE_SERVER names a socket that nothing in this test creates, so the connection fails even if
// the machine runs a sound server of its own.
TEST_F(WindowAudioDeviceTest, WithoutASoundDeviceTheWindowMixesOnSdlsDummyDriver)
{
    // No sound server to reach, and no sound card in a container: SDL finds no device.
    const std::string log =
        RunWindow("HOME=" + dir.string() + " XDG_RUNTIME_DIR=" + dir.string() + " PULSE_SERVER=unix:" + (dir / "none").string(), 30);
    // Both messages are needed: one shows that the missing device was noticed, the other that
    // audio was then opened on the dummy driver.
    EXPECT_NE(log.find("No sound device found; mixing through SDL's dummy audio driver"), std::string::npos) << log;
    EXPECT_NE(log.find("Audio on SDL's 'dummy' driver"), std::string::npos) << log;
}

} // namespace
