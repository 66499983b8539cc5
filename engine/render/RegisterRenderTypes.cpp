/*
 * Binds the content names of the rendering types to their classes, components in one registry and
 * settings assets in another.
 */
#include "engine/render/RegisterRenderTypes.h"

#include "engine/content/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextLabel3D.h"

namespace Engine {

void RegisterRenderTypes()
{
    ComponentRegistry::Register<Camera>("Engine.Camera");
    ComponentRegistry::Register<MeshRenderer>("Engine.MeshRenderer");
    ComponentRegistry::Register<ParticleEffect>("Engine.ParticleEffect");
    ComponentRegistry::Register<Projector>("Engine.Projector");
    ComponentRegistry::Register<TextLabel3D>("Engine.TextLabel3D");
    SettingsRegistry::Register<Material>("Engine.Material");
    // RenderSettings::Current() looks for this registration before loading, so register first:
    // defaults it falls back to stay current until SetCurrent replaces them.
    SettingsRegistry::Register<RenderSettings>("Engine.RenderSettings");
}

} // namespace Engine
