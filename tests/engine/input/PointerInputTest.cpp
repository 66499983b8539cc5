/*
 * Feeds scripted pointer samples into the input layer and checks the down, held and up states it
 * derives from them. Each read takes one step of the script; down and up last for a single read,
 * while held persists until a release. One test lets the frame loop do the reading and has a
 * component record what its update sees.
 */
#include "engine/core/Runtime.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <vector>

namespace Engine {
namespace {

struct Frame {
    bool down;
    bool held;
    bool up;
    Vec2 position;
};

TEST(PointerInputTest, ScriptedFramesGiveEdgesOnceAndKeepYUp)
{
    ScriptedPointerBackend script;
    // Each of the six calls supplies one frame, so the seventh row of the table below reads past
    // the end of the script.
    script.Press({100, 200}).Move({100, 210}).Move({100, 230}).Release().Wait(1).Tap({5, 6});
    PointerInput pointer(script);

    const Frame expected[] = {
        {true, true, false, {100, 200}},
        {false, true, false, {100, 210}},
        {false, true, false, {100, 230}},
        {false, false, true, {100, 230}},
        {false, false, false, {100, 230}},
        {true, false, true, {5, 6}},     // down and up inside one frame
        {false, false, false, {5, 6}},   // the script ran out: the last state holds, edges do not repeat
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        pointer.ReadInput();
        SCOPED_TRACE(i);
        EXPECT_EQ(pointer.Down(), expected[i].down);
        EXPECT_EQ(pointer.Held(), expected[i].held);
        EXPECT_EQ(pointer.Up(), expected[i].up);
        EXPECT_EQ(pointer.Position(), expected[i].position);
    }
}

TEST(PointerInputTest, HeldPointerStaysDownWhenTheScriptRunsOut)
{
    ScriptedPointerBackend script;
    script.Press({1, 1});
    PointerInput pointer(script);
    pointer.ReadInput();
    // The first read used up the press, so this one and the next find the script empty.
    pointer.ReadInput();
    pointer.ReadInput();
    EXPECT_FALSE(pointer.Down());
    EXPECT_TRUE(pointer.Held());
    EXPECT_FALSE(pointer.Up());
}

class Watcher : public Component {
public:
    std::vector<Frame> seen;

protected:
    void Update() override
    {
        // Current is used without a check, so a PointerInput must exist whenever this component
        // updates.
        const PointerInput* p = PointerInput::Current();
        seen.push_back({p->Down(), p->Held(), p->Up(), p->Position()});
    }
};

TEST(PointerInputTest, FrameLoopReadsThePointerBeforeUpdates)
{
    Runtime runtime;
    ScriptedPointerBackend script;
    script.SetScript([](std::uint64_t poll) {
        PointerSample s;
        // Polls count from 1: polls 1 and 2 are pressed and poll 3 is the release, with y at 10,
        // 20 and 30.
        s.pressed = poll <= 2;
        s.position = {0, 10.0f * static_cast<float>(poll)};
        return s;
    });
    PointerInput pointer(script);
    runtime.AddSubsystem(pointer);
    auto* watcher = &SceneObject::Create("Watcher").AddComponent<Watcher>();
    runtime.RunHeadless(3);
    // The pointer is declared after the runtime and so is destroyed before it; it leaves the loop
    // while both still exist.
    runtime.RemoveSubsystem(pointer);

    ASSERT_EQ(watcher->seen.size(), 3u);
    EXPECT_TRUE(watcher->seen[0].down);
    EXPECT_EQ(watcher->seen[0].position, (Vec2{0, 10}));
    EXPECT_TRUE(watcher->seen[1].held);
    EXPECT_FALSE(watcher->seen[1].down);
    EXPECT_EQ(watcher->seen[1].position.y - watcher->seen[0].position.y, 10.0f); // drag up is positive
    EXPECT_TRUE(watcher->seen[2].up);
}

TEST(PointerInputTest, CurrentFallsBackWhenTheNewerPointerGoes)
{
    ScriptedPointerBackend script;
    PointerInput outer(script);
    {
        PointerInput inner(script);
        // Construction alone makes a pointer the current one, and its destruction hands the role
        // back to the one before.
        EXPECT_EQ(PointerInput::Current(), &inner);
    }
    EXPECT_EQ(PointerInput::Current(), &outer);
}

} // namespace
} // namespace Engine
