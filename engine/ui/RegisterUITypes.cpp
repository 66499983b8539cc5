/*
 * Ties each UI component class to the name string it is registered under.
 */
#include "engine/ui/RegisterUITypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEventSystem.h"

namespace Engine {

void RegisterUITypes()
{
    // The names are literals independent of the C++ class names: a class can be renamed freely,
    // but changing a string breaks content that uses it. Selectable has no entry here; Button and
    // Slider build on it.
    ComponentRegistry::Register<Canvas>("Engine.Canvas");
    ComponentRegistry::Register<RectTransform>("Engine.RectTransform");
    ComponentRegistry::Register<CanvasGroup>("Engine.CanvasGroup");
    ComponentRegistry::Register<Image>("Engine.Image");
    ComponentRegistry::Register<Text>("Engine.Text");
    ComponentRegistry::Register<Button>("Engine.Button");
    ComponentRegistry::Register<Slider>("Engine.Slider");
    ComponentRegistry::Register<UIEventSystem>("Engine.UIEventSystem");
}

} // namespace Engine
