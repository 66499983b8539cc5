/*
 * Puts hand-made SDL events on the real queue and checks what one PollQuit call does with them:
 * mouse events should pass through the window's listener to the pointer backend, and a quit event
 * should come back as true. Each step therefore pushes first, calls PollQuit next, and only then
 * reads the pointer with Poll.
 */
#include "engine/input/SdlPointerBackend.h"
#include "engine/render/gles/WindowContext.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

namespace {

/// A window on SDL's offscreen driver: no display needed, and its queue is the real one.
class WindowEventPumpTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const char* before = std::getenv("SDL_VIDEODRIVER");
        // Copied because setenv may invalidate the pointer getenv returned; nullopt keeps an unset
        // variable distinct from an empty one.
        _driverBefore = before ? std::optional<std::string>(before) : std::nullopt;
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        std::string whyNot;
        window = Engine::WindowContext::Create(Engine::WindowSettings{}, &whyNot);
        if (!window) {
            GTEST_SKIP() << "no offscreen window here: " << whyNot;
        }
        mouse.SetWindowSize(540, 960);
        window->SetEventListener([this](const void* event) { mouse.HandleEvent(event); });
    }
    void TearDown() override
    {
        // The window goes first because its listener captures this fixture and uses `mouse`, which
        // would otherwise be destroyed before it. After a skipped SetUp the pointer is null and
        // the reset does nothing, yet the variable below is still restored.
        window.reset();
        if (_driverBefore) {
            setenv("SDL_VIDEODRIVER", _driverBefore->c_str(), 1);
        } else {
            unsetenv("SDL_VIDEODRIVER");
        }
    }

    static void PushMouseButton(Uint32 type, int x, int y)
    {
        SDL_Event event{};
        event.type = type;
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.x = x;
        event.button.y = y;
        SDL_PushEvent(&event);
    }

    std::unique_ptr<Engine::WindowContext> window;
    Engine::SdlPointerBackend mouse;

private:
    std::optional<std::string> _driverBefore;
};

} // namespace

TEST_F(WindowEventPumpTest, TheWindowsOnePumpFeedsTheMouseToThePointerAndStillHearsTheClose)
{
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
    EXPECT_FALSE(window->PollQuit());
    const Engine::PointerSample down = mouse.Poll();
    EXPECT_TRUE(down.pressed);
    EXPECT_TRUE(down.pressedSince);
    // SDL counts y down from the top, the pointer up from the bottom: 960 - 200 = 760.
    EXPECT_EQ(down.position, (Engine::Vec2{100.0f, 760.0f}));

    // A press and release between two frames still reaches the pointer as both edges.
    PushMouseButton(SDL_MOUSEBUTTONUP, 100, 150);
    PushMouseButton(SDL_MOUSEBUTTONDOWN, 120, 150);
    EXPECT_FALSE(window->PollQuit());
    const Engine::PointerSample tap = mouse.Poll();
    EXPECT_TRUE(tap.releasedSince);
    EXPECT_TRUE(tap.pressedSince);
    EXPECT_TRUE(tap.pressed);

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_TRUE(window->PollQuit());
}
