/*
 * Reports where a scenery chunk starts and ends, which EnvironmentGenerator uses to measure its
 * length.
 */
#include "track/EnvironmentChunk.h"

#include "engine/content/FieldVisitor.h"

namespace Game {

void EnvironmentChunk::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_point_A", _point_A);
    v.Field("_point_B", _point_B);
    v.Field("_environmentType", _environmentType);
}

// With both marks missing, start and end fall on the same point; the length is then 0 and
// EnvironmentGenerator stops laying.
Engine::Vec3 EnvironmentChunk::Position_A() const
{
    const Engine::SceneObject* mark = _point_A.Get();
    return mark ? mark->GetTransform().Position() : GetTransform().Position();
}

Engine::Vec3 EnvironmentChunk::Position_B() const
{
    const Engine::SceneObject* mark = _point_B.Get();
    return mark ? mark->GetTransform().Position() : GetTransform().Position();
}

} // namespace Game
