#pragma once

namespace Engine {

/// Registers the rendering components and assets so content can name them: Engine.MeshRenderer,
/// Engine.ParticleEffect, Engine.Projector, Engine.TextLabel3D, Engine.Material and
/// Engine.RenderSettings. Calling it again is harmless.
void RegisterRenderTypes();

} // namespace Engine
