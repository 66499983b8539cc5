#pragma once

namespace Engine {

/// Registers the UI components for content files.
void RegisterUITypes();

} // namespace Engine
