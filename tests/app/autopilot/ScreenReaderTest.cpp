/*
 * Checks the screen reader against small UI trees built in code. Each test puts labelled buttons
 * on full-screen panels under one canvas, then compares the buttons or free spots the reader
 * reports with what UIEventSystem raycasts hit. SetUp has to make the canvas first, because panels
 * are created as its children. Boxes are placed by offsets from the screen centre with y pointing
 * up, while the reader answers in screen coordinates.
 */
#include "app/autopilot/ScreenReader.h"

#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using App::ScreenReader;
using Engine::Vec2;

// One canvas on a reference-sized screen; boxes are centre-anchored.
class ScreenReaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution);
        canvas = &Engine::SceneObject::Create("Canvas");
        canvas->AddComponent<Engine::Canvas>();
        canvas->AddComponent<Engine::RectTransform>();
    }
    // The screen size is static state, so it is put back for tests that run after this one.
    void TearDown() override { Engine::Canvas::SetScreenSize(Engine::Canvas::ReferenceResolution); }

    Engine::SceneObject& Box(const char* name, Engine::SceneObject& parent, Vec2 offset, Vec2 size)
    {
        Engine::SceneObject& o = Engine::SceneObject::Create(name, &parent.GetTransform());
        auto& rect = o.AddComponent<Engine::RectTransform>();
        rect.SetAnchoredPosition(offset);
        rect.SetSize(size);
        return o;
    }
    /// A panel covering the screen, with a canvas group of `alpha`.
    Engine::SceneObject& Panel(const char* name, float alpha)
    {
        // The panel gets no graphic of its own, so a later full-screen panel does not cover the
        // buttons of an earlier one.
        Engine::SceneObject& panel = Box(name, *canvas, {}, {1080, 1920});
        auto& group = panel.AddComponent<Engine::CanvasGroup>();
        group.SetAlpha(alpha);
        // Alpha 0 turns input off as well, but 0.3 leaves it on, so a button on the faded panel
        // can be left out only for its faintness.
        group.SetInteractable(alpha > 0.0f);
        group.SetBlocksRaycasts(alpha > 0.0f);
        return panel;
    }
    Engine::SceneObject& LabelledButton(Engine::SceneObject& parent, const std::string& label, Vec2 offset)
    {
        Engine::SceneObject& button = Box(label.c_str(), parent, offset, {400, 160});
        button.AddComponent<Engine::Image>();
        button.AddComponent<Engine::Button>();
        // The text is a child as large as the button, yet a raycast there still has to name the
        // button and not "Label".
        Engine::SceneObject& text = Box("Label", button, {}, {400, 160});
        text.AddComponent<Engine::Text>().SetString(label);
        return button;
    }

    static std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        for (const auto& button : ScreenReader::PressableButtons()) {
            out.push_back(button.label);
        }
        return out;
    }

    Engine::Runtime runtime;
    Engine::SceneObject* canvas = nullptr;
};

} // namespace

TEST_F(ScreenReaderTest, OnlyButtonsAPlayerCouldPressAreRead)
{
    LabelledButton(Panel("Shown", 1.0f), "PLAY", {0, -300});
    LabelledButton(Panel("Hidden", 0.0f), "NEXT LEVEL", {0, 300});
    Engine::SceneObject& faded = Panel("Faded", 0.3f);
    LabelledButton(faded, "FADED", {0, 600});
    Engine::SceneObject& covered = Panel("Covered", 1.0f);
    LabelledButton(covered, "UNDER", {0, -700});
    // Created after the button, the image is a later sibling and lies over it: 600 by 300 around
    // the same centre covers all of the 400 by 160.
    Box("Cover", covered, {0, -700}, {600, 300}).AddComponent<Engine::Image>();

    EXPECT_EQ(Labels(), (std::vector<std::string>{"PLAY"}));
    const auto buttons = ScreenReader::PressableButtons();
    ASSERT_EQ(buttons.size(), 1u);
    // Half of 1080 is 540, and half of 1920 less the offset of 300 is 660.
    EXPECT_EQ(buttons.front().center, (Vec2{540.0f, 660.0f}));
    EXPECT_EQ(Engine::UIEventSystem::RaycastControl(buttons.front().center)->GetSceneObject().Name(), "PLAY");
}

TEST_F(ScreenReaderTest, AFreeSpotIsOneNoControlCatches)
{
    Engine::SceneObject& panel = Panel("Shown", 1.0f);
    LabelledButton(panel, "PLAY", {0, -300});
    const Vec2 onTheButton{540.0f, 660.0f};
    // The start point lies on a control, so the reader has to move away; where it ends up is left
    // open as long as no control is hit there.
    const Vec2 spot = ScreenReader::FreeSpot(onTheButton);
    EXPECT_EQ(Engine::UIEventSystem::RaycastControl(spot), nullptr);
    // A point that is already free comes back unchanged. The button reaches from 580 to 740 in y,
    // well below 1500.
    EXPECT_EQ(ScreenReader::FreeSpot({540.0f, 1500.0f}), (Vec2{540.0f, 1500.0f}));
}
