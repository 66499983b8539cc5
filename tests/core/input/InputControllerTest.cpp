/*
 * Drives the input controller with a scripted pointer and compares the touch, hold and release
 * events it raises. The fixture subscribes to all three and copies the drag data of each event
 * into one list, which the tests then read. In a held frame the controller raises hold first and
 * adds the frame's movement to its record afterwards, so most expected numbers are one frame
 * behind the pointer. Each script step takes one frame, so the number of frames run decides how
 * much of a script is played.
 */
#include "core/input/InputController.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/scene/Handle.h"
#include "engine/scene/SceneObject.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using Engine::Vec2;
using Nimbra::IInputController;
using Nimbra::IMouseData;
using Nimbra::InputController;

namespace {

// A copy of the drag data at the moment of one event. The handlers get a reference to data that
// changes from frame to frame, so the values have to be taken out at once.
struct Seen {
    std::string event;
    bool touching;
    Vec2 frameDelta;
    Vec2 summaryDelta;
    float summaryDistance;
    Vec2 position;
    std::optional<Vec2> previous;
};

class InputControllerTest : public ::testing::Test {
protected:
    // The controller registers itself as the instance when the component is added, so Instance can
    // be read right after.
    InputControllerTest()
    {
        runtime.AddSubsystem(pointer);
        Engine::SceneObject::Create("InputController").AddComponent<InputController>();
        controller = InputController::Instance();
        Watch(*controller);
    }
    ~InputControllerTest() override
    {
        // The pointer member is destroyed before the runtime, so it is taken out here first. The
        // time scale is global and is put back for the next test.
        runtime.RemoveSubsystem(pointer);
        Engine::Time::SetTimeScale(1.0f);
    }

    void Watch(IInputController& input)
    {
        // Makes one handler per event name. All three append to the same list, which keeps the
        // order between different events.
        auto record = [this](const char* name) {
            return [this, name](const IMouseData& d) {
                seen.push_back({name, d.IsTouching(), d.FrameDragDelta(), d.SummaryDragDelta(),
                                d.SummaryDragDistance(), d.Position(), d.PrevMousePos()});
            };
        };
        input.SubscribeOnMouseTouchedEvent(record("touched"));
        input.SubscribeOnMouseHoldEvent(record("hold"));
        input.SubscribeOnMouseReleasedEvent(record("released"));
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const Seen& s : seen) {
            names.push_back(s.event);
        }
        return names;
    }

    Engine::Runtime runtime;
    Engine::ScriptedPointerBackend script;
    Engine::PointerInput pointer{script};
    IInputController* controller = nullptr;
    std::vector<Seen> seen;
};

// Per-frame pointer positions while held; expected hold records lag one frame behind the fold.
struct HoldCase {
    const char* label;
    // One position per frame; the three lists below hold one entry for each of them.
    std::vector<Vec2> positions;
    std::vector<Vec2> frameDeltas;
    std::vector<Vec2> summaryDeltas;
    // Length of the path so far, not the distance from the start.
    std::vector<float> distances;
};

// GoogleTest finds this overload by argument type and prints the label when a case fails.
void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.label; }

// The fixture already derives from Test, so the parameter comes in through the interface class
// alone.
class InputHoldTest : public InputControllerTest, public ::testing::WithParamInterface<HoldCase> {};

// Take ten_up_per_frame: the pointer reaches 110 in the second frame, but that frame's hold still
// reports 0, and the third reports the 10. The movement of the last frame therefore appears in no
// hold record.
TEST_P(InputHoldTest, HoldReportsTheRecordBeforeThisFramesFold)
{
    const HoldCase& c = GetParam();
    script.Press(c.positions[0]);
    for (std::size_t i = 1; i < c.positions.size(); ++i) {
        script.Move(c.positions[i]);
    }
    runtime.RunHeadless(static_cast<int>(c.positions.size()));

    std::vector<Vec2> frameDeltas, summaryDeltas, positions;
    std::vector<float> distances;
    for (const Seen& s : seen) {
        if (s.event == "hold") {
            frameDeltas.push_back(s.frameDelta);
            summaryDeltas.push_back(s.summaryDelta);
            distances.push_back(s.summaryDistance);
            positions.push_back(s.position);
        }
    }
    EXPECT_EQ(frameDeltas, c.frameDeltas);
    EXPECT_EQ(summaryDeltas, c.summaryDeltas);
    EXPECT_EQ(distances, c.distances);
    EXPECT_EQ(positions, c.positions); // read live, not stored
    // Entry 0 is the touch and entry 1 the first hold, raised before any position has been stored.
    EXPECT_FALSE(seen[1].previous.has_value());
    EXPECT_EQ(seen.back().previous, c.positions[c.positions.size() - 2]);
}

// In the last case the final hold has seen (3, 4) and (-3, -4): the sum is (0, 0), while the
// distance is 5 + 5 = 10. The fourth position is not yet counted.
INSTANTIATE_TEST_SUITE_P(
    Drags, InputHoldTest,
    ::testing::Values(HoldCase{"held_still",
                               {{50, 50}, {50, 50}, {50, 50}, {50, 50}},
                               {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                               {{0, 0}, {0, 0}, {0, 0}, {0, 0}},
                               {0, 0, 0, 0}},
                      HoldCase{"ten_up_per_frame",
                               {{50, 100}, {50, 110}, {50, 120}, {50, 130}, {50, 140}},
                               {{0, 0}, {0, 0}, {0, 10}, {0, 10}, {0, 10}},
                               {{0, 0}, {0, 0}, {0, 10}, {0, 20}, {0, 30}},
                               {0, 0, 10, 20, 30}},
                      HoldCase{"there_and_back_adds_path_not_net",
                               {{0, 0}, {3, 4}, {0, 0}, {3, 4}},
                               {{0, 0}, {0, 0}, {3, 4}, {-3, -4}},
                               {{0, 0}, {0, 0}, {3, 4}, {0, 0}},
                               {0, 0, 5, 10}}));

TEST_F(InputControllerTest, EventsComeInOrderAndReleaseCarriesTheWholeDrag)
{
    script.Press({10, 10}).Move({10, 30}).Move({10, 60}).Release().Wait(2);
    runtime.RunHeadless(6);

    EXPECT_EQ(Names(), (std::vector<std::string>{"touched", "hold", "hold", "hold", "released"}));
    EXPECT_FALSE(seen[0].touching);
    EXPECT_FALSE(seen[1].touching); // the first hold precedes the first fold
    EXPECT_TRUE(seen[2].touching);
    EXPECT_TRUE(seen.back().touching);
    // The release comes a frame after the last move, so both moves are in: 20 + 30 = 50 in total,
    // with 30 as the latest step.
    EXPECT_EQ(seen.back().summaryDelta, (Vec2{0, 50}));
    EXPECT_EQ(seen.back().frameDelta, (Vec2{0, 30}));

    // Between touches the record keeps the reset values, and the next touch starts from nothing.
    const Nimbra::MouseData idle = controller->MouseData();
    EXPECT_FALSE(idle.IsTouching());
    EXPECT_EQ(idle.SummaryDragDelta(), Vec2::Zero);
    EXPECT_FALSE(idle.PrevMousePos().has_value());
    seen.clear();
    script.Press({500, 500}).Move({500, 510}).Move({500, 520});
    runtime.RunHeadless(3);
    // The move to 520 is not yet added when the third frame raises hold, so only the first 10
    // shows.
    EXPECT_EQ(seen.back().summaryDelta, (Vec2{0, 10}));
}

// A press and release in separate frames gives one hold between them; when both fall in the same
// frame there is none.
TEST_F(InputControllerTest, TapInsideOneFrameTouchesAndReleasesWithoutHold)
{
    script.Tap({1, 1});
    runtime.RunHeadless(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"touched", "released"}));
}

TEST_F(InputControllerTest, TouchDurationsFollowTheirOwnClocks)
{
    runtime.RunHeadless(3);
    Engine::Time::SetTimeScale(0.5f);
    script.Press({0, 0});
    runtime.RunHeadless(7); // the touch begins in the first of these frames
    const Nimbra::MouseData now = controller->MouseData();
    // Three frames pass first, so the touch starts at the end of the fourth. Six more follow it,
    // which at half speed count as three on the scaled clock.
    EXPECT_NEAR(now.TouchTimeUnscaled(), 4 * Engine::Runtime::HeadlessDelta, 1e-4f);
    EXPECT_NEAR(now.TouchDurationUnscaled(), 6 * Engine::Runtime::HeadlessDelta, 1e-4f);
    EXPECT_NEAR(now.TouchDurationScaled(), 3 * Engine::Runtime::HeadlessDelta, 1e-4f);
}

TEST_F(InputControllerTest, ASecondControllerRemovesItselfAndTheFirstKeepsItsSubscribers)
{
    Engine::SceneObject& second = Engine::SceneObject::Create("InputController");
    // The object is destroyed inside AddComponent, without waiting for a frame, so the reference
    // is dead afterwards and only the handle can be asked.
    Engine::Handle<Engine::SceneObject> handle(&second);
    second.AddComponent<InputController>();
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(InputController::Instance(), controller);

    script.Press({0, 0}).Release();
    runtime.RunHeadless(2);
    EXPECT_EQ(Names(), (std::vector<std::string>{"touched", "hold", "released"}));
}

TEST_F(InputControllerTest, TheControllerTurnsMultiTouchOff)
{
    // The check follows one frame, so it holds whether the controller does this when created or in
    // its first update.
    runtime.RunHeadless(1);
    EXPECT_FALSE(pointer.MultiTouchEnabled());
}

} // namespace
