// The spirel executable's rendering modes, run for real: the offscreen screenshot and the window,
// with and without a display.

#include "support/RunProcess.h"

#include "engine/content/Resources.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/OffscreenContext.h"

#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace {

using TestSupport::RunProcess;

class SpirelRenderCommand : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string whyNot;
        if (!Engine::OffscreenContext::Create(1, 1, &whyNot)) {
            GTEST_SKIP() << "no offscreen GL ES 3.0 context: " << whyNot;
        }
        std::random_device random;
        dataDir = std::filesystem::temp_directory_path() / ("spirel-render-command-" + std::to_string(random()));
        std::filesystem::create_directories(dataDir);
    }
    void TearDown() override
    {
        if (!dataDir.empty()) {
            std::filesystem::remove_all(dataDir);
        }
    }

    TestSupport::ProcessResult Spirel(const std::string& arguments, const std::string& environment = "")
    {
        return RunProcess(environment + " " + SPIREL_EXECUTABLE + " --data-dir " + dataDir.string() + " " + arguments);
    }

    std::filesystem::path dataDir;
};

TEST_F(SpirelRenderCommand, ScreenshotWritesTheChosenFrameOfTheBootedGameInPortrait)
{
    const auto shot = dataDir / "shot.png";
    auto run = Spirel("--seed 1 --screenshot " + shot.string() + " --frame 10");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Wrote frame 10 (540x960) to " + shot.string()), std::string::npos) << run.output;

    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    std::vector<stbi_uc> rgba(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    ASSERT_EQ(width, 540);
    ASSERT_EQ(height, 960);

    // The top of the frame is the shipped sky's top colour.
    const auto previousRoot = Engine::Resources::ContentRoot();
    Engine::Resources::SetContentRoot(SPIREL_TEST_CONTENT_DIR);
    Engine::Resources::ClearCache();
    Engine::RegisterEngineTypes();
    const auto settings = Engine::Resources::Load<Engine::RenderSettings>(Engine::RenderSettings::ResourcesPath);
    Engine::Resources::ClearCache();
    Engine::Resources::SetContentRoot(previousRoot);
    ASSERT_TRUE(settings && settings->skyMaterial);
    const Engine::Rgba top = settings->skyMaterial->GetColor("_BgColor1");
    const stbi_uc* topMiddle = &rgba[(width / 2) * 4];
    EXPECT_NEAR(topMiddle[0], top.r * 255.0f, 3.0f);
    EXPECT_NEAR(topMiddle[1], top.g * 255.0f, 3.0f);
    EXPECT_NEAR(topMiddle[2], top.b * 255.0f, 3.0f);
}

TEST_F(SpirelRenderCommand, DebugDrawOutlinesTheCollidersOverTheFrame)
{
    // Pixels of the solid colliders' outline green, in a frame of the test staircase.
    const auto outlinePixels = [&](const std::string& flags) {
        const auto shot = dataDir / "debug.png";
        auto run = Spirel("--scene SpirelTest --seed 1 --frame 5 --screenshot " + shot.string() + flags);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        int width = 0, height = 0, channels = 0;
        stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
        if (!pixels) {
            ADD_FAILURE() << stbi_failure_reason();
            return -1;
        }
        int count = 0;
        for (int i = 0; i < width * height; ++i) {
            const stbi_uc* p = pixels + i * 4;
            count += p[0] < 90 && p[1] > 220 && p[2] < 110 ? 1 : 0;
        }
        stbi_image_free(pixels);
        return count;
    };
    EXPECT_EQ(outlinePixels(""), 0);
    EXPECT_GT(outlinePixels(" --debug-draw"), 500);
}

TEST_F(SpirelRenderCommand, BadScreenshotArgumentsAreClearErrors)
{
    struct Case {
        const char* arguments;
        const char* mentions;
    };
    const Case cases[] = {
        {"--screenshot x.png --frame 0", "--frame"},
        {"--screenshot x.png --frame many", "--frame"},
        {"--frame 5", "--screenshot"},
        {"--screenshot /no/such/dir/x.png --frame 1", "/no/such/dir/x.png"},
        {"--screenshot x.png --frame soon+5", "no moment 'soon'"},
        {"--screenshot x.png --frame lose+x", "MOMENT+N"},
        {"--pause-at race-3", "--pause-at"},
        // The idle menu never wins: after its wait the run says so and writes nothing.
        {"--screenshot never.png --frame win+1", "no 'win' came within"},
    };
    for (const Case& c : cases) {
        auto run = Spirel(c.arguments);
        EXPECT_NE(run.exitCode, 0) << c.arguments;
        EXPECT_NE(run.output.find(c.mentions), std::string::npos) << c.arguments << ": " << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists("never.png"));
}

TEST_F(SpirelRenderCommand, AFrameAfterAMomentShowsThatMomentWhateverTheTrack)
{
    // The autopilot wins and leaves the win screen alone: its green button is on the frame, with the
    // reward counted up.
    const auto shot = dataDir / "win.png";
    auto run = Spirel("--seed 1 --autoplay --skill 1 --screenshot " + shot.string() + " --frame win+60");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load(shot.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
    int green = 0;
    for (int i = 0; i < width * height; ++i) {
        const stbi_uc* p = pixels + static_cast<std::ptrdiff_t>(i) * 4;
        green += std::abs(p[0] - 0x2B) < 8 && std::abs(p[1] - 0xC4) < 8 && std::abs(p[2] - 0x8A) < 8 ? 1 : 0;
    }
    stbi_image_free(pixels);
    EXPECT_GT(green, 20000) << "the win screen's NEXT LEVEL button, in " << run.output;
}

TEST_F(SpirelRenderCommand, WithoutADisplayTheGameRunsTheHeadlessDemoAndWithAVideoDriverItsWindow)
{
    // No arguments, as the README's play command starts it: one race, what happened, how to play.
    auto headless = Spirel("--seed 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
    ASSERT_EQ(headless.exitCode, 0) << headless.output;
    for (const char* said : {"No display here", "Race 1, level 1: the autopilot", "bash tools/web.sh --serve",
                             "bash tools/play-xvfb.sh"}) {
        EXPECT_NE(headless.output.find(said), std::string::npos) << said << " in:\n" << headless.output;
    }
    // Each message once: no line repeats (as a plain line and again as a log line).
    std::istringstream lines(headless.output);
    std::set<std::string> seen;
    for (std::string line; std::getline(lines, line);) {
        // A log line's text follows its "[time] [level] " tags.
        std::string text = line;
        while (text.rfind("[", 0) == 0 && text.find("] ") != std::string::npos) {
            text = text.substr(text.find("] ") + 2);
        }
        EXPECT_TRUE(seen.insert(text).second) << "said twice: " << text << " in:\n" << headless.output;
    }

    // SDL's offscreen driver gives a real window and GL ES context nobody sees: the game loop itself.
    auto windowed = Spirel("--frames 5 --seed 1", "env SDL_VIDEODRIVER=offscreen");
    ASSERT_EQ(windowed.exitCode, 0) << windowed.output;
    EXPECT_NE(windowed.output.find("Ran 5 frames in the window"), std::string::npos) << windowed.output;
    EXPECT_EQ(windowed.output.find("No display"), std::string::npos) << windowed.output;
}

} // namespace
