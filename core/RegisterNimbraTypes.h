#pragma once

namespace Nimbra {

/// Registers the framework's component and settings types so content can name them ("Nimbra.X").
/// Content that also names platform types needs Engine::RegisterEngineTypes() as well.
void RegisterTypes();

} // namespace Nimbra
