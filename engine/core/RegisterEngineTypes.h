#pragma once

namespace Engine {

/// Registers the platform's component and settings types so content can name them ("Engine.X").
void RegisterEngineTypes();

} // namespace Engine
