#include "engine/input/PointerInput.h"
#include "engine/input/SdlPointerBackend.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

class SdlPointerBackendTest : public ::testing::Test {
protected:
    SdlPointerBackendTest() { sdl.SetWindowSize(400, 800); }

    SdlPointerBackend sdl;
    PointerInput pointer{sdl};
};

TEST_F(SdlPointerBackendTest, WindowRowsFlipSoADragUpIsPositive)
{
    sdl.OnMouseButton(true, 100, 700); // near the window's bottom
    pointer.ReadInput();
    EXPECT_TRUE(pointer.Down());
    EXPECT_EQ(pointer.Position(), (Vec2{100, 100}));
    sdl.OnMouseMotion(100, 650); // SDL's y shrinks as the mouse goes up
    pointer.ReadInput();
    EXPECT_EQ(pointer.Position(), (Vec2{100, 150}));
    sdl.OnMouseButton(false, 100, 650);
    pointer.ReadInput();
    EXPECT_TRUE(pointer.Up());
}

TEST_F(SdlPointerBackendTest, OnAHighDensityDisplayPositionsAreDrawablePixels)
{
    sdl.SetDrawableSize(800, 1600); // twice the window's units each way
    sdl.OnMouseButton(true, 100, 700);
    pointer.ReadInput();
    EXPECT_EQ(pointer.Position(), (Vec2{200, 200}));
    sdl.OnFingerDown(3, 0.5f, 0.25f); // ignored while the mouse is down
    sdl.OnMouseButton(false, 100, 700);
    sdl.OnFingerDown(4, 0.5f, 0.25f);
    pointer.ReadInput();
    EXPECT_EQ(pointer.Position(), (Vec2{400, 1200}));
}

TEST_F(SdlPointerBackendTest, OnlyTheFirstFingerDrivesThePointer)
{
    sdl.OnFingerDown(7, 0.5f, 0.5f);
    sdl.OnFingerDown(8, 0.1f, 0.1f);
    sdl.OnFingerMotion(8, 0.2f, 0.2f);
    sdl.OnMouseButton(true, 1, 1); // a mouse while a finger is down changes nothing
    pointer.ReadInput();
    EXPECT_EQ(pointer.Position(), (Vec2{200, 400}));
    sdl.OnFingerUp(8, 0.2f, 0.2f); // the second finger lifting does not end the touch
    sdl.OnFingerMotion(7, 0.5f, 0.25f);
    pointer.ReadInput();
    EXPECT_TRUE(pointer.Held());
    EXPECT_FALSE(pointer.Up());
    EXPECT_EQ(pointer.Position(), (Vec2{200, 600}));
    sdl.OnFingerUp(7, 0.5f, 0.25f);
    pointer.ReadInput();
    EXPECT_TRUE(pointer.Up());
}

TEST_F(SdlPointerBackendTest, PressAndReleaseBetweenFramesIsNotLost)
{
    sdl.OnMouseButton(true, 10, 10);
    sdl.OnMouseButton(false, 10, 10);
    pointer.ReadInput();
    EXPECT_TRUE(pointer.Down());
    EXPECT_TRUE(pointer.Up());
    EXPECT_FALSE(pointer.Held());
    pointer.ReadInput();
    EXPECT_FALSE(pointer.Down());
    EXPECT_FALSE(pointer.Up());
}

} // namespace
} // namespace Engine
