#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Transform.h"

#include <functional>

// Debug shapes for authoring views, recorded in DebugDrawList. Each call draws in its own colour and
// leaves the list's colour and matrix as it found them.
namespace Nimbra::DebugDrawExtensions {

/// Runs `action` with the debug-draw colour set to `color`, then puts the previous colour back.
void ActionInRequiredColor(Engine::Rgba color, const std::function<void()>& action);

void DrawSphere(Engine::Vec3 position, float radius, Engine::Rgba color);
/// An axis-aligned box.
void DrawCube(Engine::Vec3 position, Engine::Vec3 size, Engine::Rgba color);
/// A box turned by `rotation` about `position`.
void DrawCube(Engine::Vec3 position, Engine::Vec3 size, Engine::Rgba color, Engine::Quat rotation);
/// A box at the node's world position and rotation, sized by its world scale.
void DrawCube(const Engine::Transform& node, Engine::Rgba color);
/// As above, centred on the world point of `localOffset` in the node's space.
void DrawCube(const Engine::Transform& node, Engine::Rgba color, Engine::Vec3 localOffset);
/// As above, with the size multiplied per axis by `scaleMultiplier`.
void DrawCube(const Engine::Transform& node, Engine::Rgba color, Engine::Vec3 localOffset, Engine::Vec3 scaleMultiplier);
/// The node's box with the size multiplied per axis by `scaleMultiplier`.
void DrawCube(const Engine::Transform& node, Engine::Vec3 scaleMultiplier, Engine::Rgba color);

} // namespace Nimbra::DebugDrawExtensions
