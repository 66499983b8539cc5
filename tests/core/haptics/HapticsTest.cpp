/*
 * Checks haptic requests at three depths, with a back-end that writes down what it receives. The
 * first tests call the static CrossPlatformTaptic directly, the next click a button component by
 * hand, and the pointer test plays a scripted finger through a whole screen. The back-end and the
 * on/off switch are static state shared by all of them, so each test must leave both as it found
 * them. The last test runs with no back-end set and expects silence.
 */
#include "support/TempContent.h"
#include "engine/core/RegisterEngineTypes.h"

#include "core/RegisterNimbraTypes.h"
#include "core/haptics/AndroidHapticManager.h"
#include "core/haptics/CrossPlatformTaptic.h"
#include "core/haptics/CrossPlatformTapticButton.h"
#include "engine/content/Instantiate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/input/PointerInput.h"
#include "engine/input/ScriptedPointerBackend.h"
#include "engine/log/LogCapture.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Canvas.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using Nimbra::CrossPlatformTaptic;
using Nimbra::HapticImpact;
using Nimbra::HapticNotification;
using Nimbra::TapticType;

namespace {

// Writes down each request the way the phone plug-in would receive it.
class RecordingBackend : public Nimbra::IHapticBackend {
public:
    std::vector<std::string> calls;
    // The enum goes in as its number, so the expected strings pin the values that reach the
    // back-end and not just the kind of request.
    void Impact(HapticImpact impact) override { calls.push_back("Impact " + std::to_string(static_cast<int>(impact))); }
    void Notification(HapticNotification kind) override
    {
        calls.push_back("Notification " + std::to_string(static_cast<int>(kind)));
    }
    void Selection() override { calls.push_back("Selection"); }
};

class HapticsTest : public ::testing::Test {
protected:
    void SetUp() override { CrossPlatformTaptic::SetBackend(&backend); }
    // The static side holds a plain pointer to a member of this fixture, so it has to be cleared
    // before the fixture is destroyed.
    void TearDown() override { CrossPlatformTaptic::SetBackend(nullptr); }

    RecordingBackend backend;
};

struct Routing {
    int tapticType;
    std::vector<std::string> calls; ///< what Call sends to the back-end
    int converted;                  ///< Convert's plug-in value
};

// Values 0 to 2 keep their number and 3 to 5 drop by three, so 4 becomes Notification 1.
// Everything else converts to 0, the same as ImpactLight, so a converted 0 does not tell a known
// kind from an unknown one; the recorded calls do.
const Routing RoutingTable[] = {
    {0, {"Impact 0"}, 0},       // ImpactLight -> Light
    {1, {"Impact 1"}, 1},       // ImpactMedium -> Medium
    {2, {"Impact 2"}, 2},       // ImpactHeavy -> Heavy
    {3, {"Notification 0"}, 0}, // NotificationSuccess -> Success
    {4, {"Notification 1"}, 1}, // NotificationWarning -> Warning
    {5, {"Notification 2"}, 2}, // NotificationError -> Error
    {6, {"Selection"}, 0},      // Selection
    {7, {}, 0},
    {-1, {}, 0},
    {1000, {}, 0},
};

TEST_F(HapticsTest, CallRoutesEachKindToOneBackEndRequestAndIgnoresUnknownValues)
{
    for (const Routing& r : RoutingTable) {
        SCOPED_TRACE(r.tapticType);
        backend.calls.clear();
        const auto type = static_cast<TapticType>(r.tapticType);
        CrossPlatformTaptic::Call(type);
        EXPECT_EQ(backend.calls, r.calls);
        // Convert gives the same number for both target enums, whether or not the kind belongs to
        // that enum: 5 gives 2 as an impact too.
        EXPECT_EQ(static_cast<int>(CrossPlatformTaptic::Convert<HapticImpact>(type)), r.converted);
        EXPECT_EQ(static_cast<int>(CrossPlatformTaptic::Convert<HapticNotification>(type)), r.converted);
    }
}

TEST_F(HapticsTest, ButtonPlaysItsKindOncePerClick)
{
    // The first case leaves the field out and so pins the default kind, Selection.
    const struct {
        const char* fields; ///< extra fields of the button in its template
        std::vector<std::string> calls;
    } cases[] = {
        {"", {"Selection"}},
        {R"(, "_tapticType": "NotificationError")", {"Notification 2"}},
        {R"(, "_tapticType": "ImpactMedium")", {"Impact 1"}},
    };
    // Templates name their components by type string, so the types must be registered before a
    // template is loaded.
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fields);
        // The extra fields land right after the type value and before the closing brace, which is
        // why each non-empty one begins with a comma.
        TestSupport::TempContent content({{"templates/Button.json",
                                           std::string(R"({ "name": "Button", "components": [ )"
                                                       R"({ "type": "Nimbra.CrossPlatformTapticButton")") +
                                               c.fields + " } ] }"}});
        Engine::Runtime runtime;
        auto buttonTemplate = Engine::Resources::LoadTemplate("Button");
        ASSERT_TRUE(buttonTemplate);
        Engine::SceneObject& button = Engine::Instantiate(*buttonTemplate);
        auto* taptic = button.GetComponent<Nimbra::CrossPlatformTapticButton>();
        ASSERT_NE(taptic, nullptr);
        backend.calls.clear();
        taptic->OnPointerClick();
        EXPECT_EQ(backend.calls, c.calls);
    }
}

TEST_F(HapticsTest, AClickThroughThePointerAndTheEventSystemReachesTheBackEndOnce)
{
    Engine::RegisterEngineTypes();
    Nimbra::RegisterTypes();
    // A 400x200 button in the middle of the reference screen; a second, plain image beside it.
    TestSupport::TempContent content(std::map<std::string, std::string>{{"templates/Screen.json", R"({ "name": "Screen", "components": [
        { "type": "Engine.Canvas" }, { "type": "Engine.RectTransform" }, { "type": "Engine.UIEventSystem" } ],
      "children": [
        { "name": "Button", "components": [
            { "type": "Engine.RectTransform", "size": [400, 200] }, { "type": "Engine.Image" },
            { "type": "Engine.Button" }, { "type": "Nimbra.CrossPlatformTapticButton", "_tapticType": "ImpactMedium" } ] },
        { "name": "Tile", "components": [
            { "type": "Engine.RectTransform", "anchoredPosition": [0, 600], "size": [400, 200] }, { "type": "Engine.Image" },
            { "type": "Nimbra.CrossPlatformTapticButton" } ] } ] })"}});
    // With the screen at the reference size, the finger's points and the sizes in the template are
    // in the same units.
    Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
    // The button is centred here and covers x 340 to 740 and y 860 to 1060. The tile's offset of
    // 600 puts its centre at 960 + 600 = 1560, and the third point lies outside both.
    const Engine::Vec2 button{540.0f, 960.0f};
    const Engine::Vec2 tile{540.0f, 1560.0f};
    const Engine::Vec2 beside{100.0f, 100.0f};
    // A click needs the press and the release on the same object. The tile has no Engine.Button,
    // which shows that the haptic component takes clicks by itself.
    const struct {
        const char* name;
        Engine::Vec2 press;
        Engine::Vec2 release;
        bool switchedOn;
        std::vector<std::string> calls;
    } cases[] = {
        {"press and release on the button", button, button, true, {"Impact 1"}},
        {"a plain image that only vibrates", tile, tile, true, {"Selection"}},
        {"dragged off before the release", button, beside, true, {}},
        {"pressed beside, released on it", beside, button, true, {}},
        {"the player switched vibrations off", button, button, false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Engine::Runtime runtime;
        Engine::ScriptedPointerBackend finger;
        Engine::PointerInput pointer(finger);
        runtime.AddSubsystem(pointer);
        auto screen = Engine::Resources::LoadTemplate("Screen");
        ASSERT_TRUE(screen);
        Engine::Instantiate(*screen);
        CrossPlatformTaptic::SetEnabled(c.switchedOn);
        backend.calls.clear();
        // Each step takes a frame and each wait two, so the script lasts 1 + 2 + 1 + 1 + 2 = 7
        // frames and the eight ticks below cover it.
        finger.Press(c.press).Wait(2).Move(c.release).Release().Wait(2);
        for (int i = 0; i < 8; ++i) {
            runtime.Tick(Engine::Runtime::HeadlessDelta);
        }
        // The switch is static and would otherwise stay off for later cases and tests.
        CrossPlatformTaptic::SetEnabled(true);
        EXPECT_EQ(backend.calls, c.calls);
        // The pointer is declared after the runtime and so destroyed first; it must be taken out
        // while both are alive.
        runtime.RemoveSubsystem(pointer);
    }
}

// Uses no fixture, so no recording back-end is installed. The table's unknown values are sent as
// well, and neither they nor the real kinds may throw or log.
TEST(AndroidHaptics, DesktopBackEndAcceptsEveryRequestSilently)
{
    CrossPlatformTaptic::SetBackend(nullptr);
    Engine::LogCapture log;
    for (const Routing& r : RoutingTable)
        EXPECT_NO_THROW(CrossPlatformTaptic::Call(static_cast<TapticType>(r.tapticType)));
    // These go straight to the manager, past the routing in Call.
    EXPECT_NO_THROW(Nimbra::AndroidHapticManager::Impact(HapticImpact::Heavy));
    EXPECT_NO_THROW(Nimbra::AndroidHapticManager::Notification(HapticNotification::Error));
    EXPECT_NO_THROW(Nimbra::AndroidHapticManager::Selection());
    EXPECT_TRUE(log.Lines().empty());
}

} // namespace
