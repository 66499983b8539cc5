#pragma once

namespace Nimbra {

/// Registers the framework's component and settings types so content can name them ("Nimbra.X").
void RegisterTypes();

} // namespace Nimbra
