/*
 * Loads a whole menu from JSON and checks that its components, layout and button work together
 * without a window. The template is written to temporary content, loaded by name and instantiated,
 * after which the test reads parts by their path under the menu root. One headless frame runs
 * before the slider is read, and a pointer event is then fed in by hand to click the button.
 */
#include "support/TempContent.h"

#include "engine/content/Instantiate.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/Runtime.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUITypes.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Engine {
namespace {

// The slider's fill names an object and a component type, joined by '#'. The Fill image sets no
// fillAmount of its own, so the amount read later has to come from the slider.
constexpr const char* MenuTemplate = R"json({
  "name": "Menu",
  "components": [ { "type": "Engine.Canvas", "sortOrder": 3 }, { "type": "Engine.RectTransform" } ],
  "children": [
    { "name": "Panel", "components": [
        { "type": "Engine.RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0.5], "size": [0, 0] },
        { "type": "Engine.CanvasGroup", "alpha": 0.5, "interactable": true, "blocksRaycasts": true },
        { "type": "Engine.Image", "color": "#00000080", "fillAmount": 0.25, "fillDirection": "Vertical" } ],
      "children": [
        { "name": "Play", "components": [
            { "type": "Engine.RectTransform", "anchoredPosition": [0, 100], "size": [400, 120] },
            { "type": "Engine.Image" }, { "type": "Engine.Button", "interactable": true } ] },
        { "name": "Title", "components": [
            { "type": "Engine.RectTransform", "size": [800, 100] },
            { "type": "Engine.Text", "text": "Race!", "fontSize": 72, "alignment": "UpperCenter" } ] },
        { "name": "Volume", "components": [
            { "type": "Engine.RectTransform", "anchoredPosition": [0, -200], "size": [800, 60] },
            { "type": "Engine.Slider", "minValue": 0, "maxValue": 10, "value": 4, "direction": "LeftToRight",
              "fill": "Fill#Engine.Image" } ],
          "children": [ { "name": "Fill", "components": [ { "type": "Engine.Image" } ] } ] } ] } ] })json";

TEST(UIContentTest, MenuTemplateLoadsLaysOutAndClicksHeadless)
{
    TestSupport::TempContent content(std::map<std::string, std::string>{{"templates/Menu.json", MenuTemplate}});
    // The type names in the template have to be registered before it is instantiated.
    RegisterUITypes();
    Runtime runtime;
    Canvas::SetScreenSize(Canvas::ReferenceResolution);
    SceneObject& menu = Instantiate(*Resources::Load<ObjectTemplate>("Menu"));
    SceneObject::Create("Events").AddComponent<UIEventSystem>();
    // Paths start below the menu root, so "Panel/Play" leaves out "Menu". The result of Find is
    // dereferenced at once, so a path must match the template's names exactly.
    auto part = [&](const char* path) -> SceneObject& { return menu.GetTransform().Find(path)->GetSceneObject(); };

    EXPECT_EQ(menu.GetComponent<Canvas>()->SortOrder(), 3);
    const Image& panel = *part("Panel").GetComponent<Image>();
    EXPECT_FLOAT_EQ(panel.FillAmount(), 0.25f);
    EXPECT_EQ(panel.FillDirection(), ImageFillDirection::Vertical);
    // Play has no group of its own; the 0.5 comes from the CanvasGroup on Panel.
    EXPECT_FLOAT_EQ(CanvasGroup::Effective(part("Panel/Play")).alpha, 0.5f);
    EXPECT_EQ(part("Panel/Title").GetComponent<Text>()->String(), "Race!");
    EXPECT_EQ(part("Panel/Title").GetComponent<Text>()->Alignment(), TextAnchor::UpperCenter);

    // The panel is the lower half of the screen, so Play's centre sits at (540, 480 + 100).
    const UIRect play = part("Panel/Play").GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(play.Center().x, 540.0f);
    EXPECT_FLOAT_EQ(play.Center().y, 580.0f);

    int clicks = 0;
    part("Panel/Play").GetComponent<Button>()->OnClick().Add([&] { ++clicks; });
    runtime.RunHeadless(1);
    Slider& volume = *part("Panel/Volume").GetComponent<Slider>();
    EXPECT_FLOAT_EQ(volume.Value(), 4.0f);
    // Value 4 in the range 0 to 10 fills (4 - 0) / (10 - 0) = 0.4.
    EXPECT_FLOAT_EQ(part("Panel/Volume/Fill").GetComponent<Image>()->FillAmount(), 0.4f);

    UIEventSystem& events = *FindObjectsOfType<UIEventSystem>()[0];
    // Press and release arrive in the same call, as in a tap shorter than a frame. The point is
    // Play's centre, worked out above.
    events.Process(true, false, true, {540, 580});
    EXPECT_EQ(clicks, 1);
}

} // namespace
} // namespace Engine
