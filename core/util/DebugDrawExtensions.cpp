/*
 * Records debug spheres and boxes by setting the shared colour of DebugDrawList, adding one shape
 * and then putting the old colour back. The Transform overloads work out a world position and size
 * and hand over to the rotated DrawCube, which swaps the shared matrix too. A shape takes its
 * colour and matrix at the moment it is added, so the add must sit between the set and the
 * restore.
 */
#include "core/util/DebugDrawExtensions.h"

#include "core/util/DebugDrawList.h"

namespace Nimbra::DebugDrawExtensions {

void ActionInRequiredColor(Engine::Rgba color, const std::function<void()>& action)
{
    const Engine::Rgba previous = DebugDrawList::Color();
    DebugDrawList::SetColor(color);
    action();
    DebugDrawList::SetColor(previous);
}

void DrawSphere(Engine::Vec3 position, float radius, Engine::Rgba color)
{
    ActionInRequiredColor(color, [&] { DebugDrawList::AddSphere(position, radius); });
}

void DrawCube(Engine::Vec3 position, Engine::Vec3 size, Engine::Rgba color)
{
    // Goes through the current matrix, so a rotation left there would turn this box too.
    ActionInRequiredColor(color, [&] { DebugDrawList::AddCube(position, size); });
}

void DrawCube(Engine::Vec3 position, Engine::Vec3 size, Engine::Rgba color, Engine::Quat rotation)
{
    ActionInRequiredColor(color, [&] {
        const DebugDrawMatrix previous = DebugDrawList::Matrix();
        DebugDrawList::SetMatrix({position, rotation});
        // The matrix already carries the position, so the centre stays zero; passing it here would
        // count it twice.
        DebugDrawList::AddCube(Engine::Vec3::Zero, size);
        DebugDrawList::SetMatrix(previous);
    });
}

void DrawCube(const Engine::Transform& node, Engine::Rgba color)
{
    DrawCube(node.Position(), node.LossyScale(), color, node.Rotation());
}

void DrawCube(const Engine::Transform& node, Engine::Rgba color, Engine::Vec3 localOffset)
{
    DrawCube(node.TransformPoint(localOffset), node.LossyScale(), color, node.Rotation());
}

void DrawCube(const Engine::Transform& node, Engine::Rgba color, Engine::Vec3 localOffset, Engine::Vec3 scaleMultiplier)
{
    // The multiplier changes only the size, not the offset: scale (2,1,1) with multiplier
    // (0.5,1,1) gives size (1,1,1).
    DrawCube(node.TransformPoint(localOffset), Engine::Scale(node.LossyScale(), scaleMultiplier), color, node.Rotation());
}

void DrawCube(const Engine::Transform& node, Engine::Vec3 scaleMultiplier, Engine::Rgba color)
{
    DrawCube(node.Position(), Engine::Scale(node.LossyScale(), scaleMultiplier), color, node.Rotation());
}

} // namespace Nimbra::DebugDrawExtensions
