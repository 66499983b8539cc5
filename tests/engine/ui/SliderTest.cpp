/*
 * Drives one slider both from code and with pointer events, recording each value it announces. The
 * listener appends to a list in the fixture, so comparing the whole list catches missing, repeated
 * and misordered notifications at once. The fill image is checked at the end, because it has to
 * follow the value whichever way it was set.
 */
#include "UITestScene.h"

#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UIEventSystem.h"

#include <vector>

namespace Engine {
namespace {

class SliderTest : public UITestScene {
protected:
    void SetUp() override
    {
        UITestScene::SetUp();
        // 800 wide around the screen centre: x from 140 to 940.
        SceneObject& o = Box("Volume", nullptr, {0, 0}, {800, 60});
        slider = &o.AddComponent<Slider>();
        fill = &Box("Fill", &o, {0, 0}, {800, 60}).AddComponent<Image>();
        slider->SetFill(fill);
        slider->OnValueChanged().Add([this](float v) { seen.push_back(v); });
    }

    Slider* slider = nullptr;
    Image* fill = nullptr;
    std::vector<float> seen;
};

TEST_F(SliderTest, EveryChangeRaisesOnceWhoeverMadeIt)
{
    // The starting value already fits the new range, so this adds nothing to the list.
    slider->SetRange(0, 10);
    slider->SetValue(4);
    slider->SetValue(4); // no change, no raise
    slider->SetValue(25);
    slider->SetRange(0, 5); // already at 10: clamped to 5
    slider->SetNormalizedValue(0.5f);

    UIEventSystem& events = SceneObject::Create("Events").AddComponent<UIEventSystem>();
    events.Process(true, true, false, {340, 960});  // a quarter across
    events.Process(false, true, false, {940, 960}); // dragged to the end
    events.Process(false, true, false, {2000, 960}); // beyond the end stays at max: no raise
    events.Process(false, false, true, {2000, 960});

    // 25 is clamped to 10, and half of 0..5 is 2.5. The press at x = 340 is (340 - 140) / 800 =
    // 0.25 of the track, hence 1.25.
    EXPECT_EQ(seen, (std::vector<float>{4, 10, 5, 2.5f, 1.25f, 5}));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 1.0f);
}

TEST_F(SliderTest, DragDoesNothingWhenNotInteractableButCodeStillCan)
{
    slider->SetInteractable(false);
    UIEventSystem& events = SceneObject::Create("Events").AddComponent<UIEventSystem>();
    events.Process(true, true, false, {540, 960});
    events.Process(false, true, false, {940, 960});
    events.Process(false, false, true, {940, 960});
    EXPECT_TRUE(seen.empty());
    // With the range left at its default, 0.25 is both the value and the filled share.
    slider->SetValue(0.25f);
    EXPECT_EQ(seen, (std::vector<float>{0.25f}));
    EXPECT_FLOAT_EQ(fill->FillAmount(), 0.25f);
}

} // namespace
} // namespace Engine
