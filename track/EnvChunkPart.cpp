/*
 * Gives a scenery piece a fresh random rotation and size on each enable, replacing the previous
 * values so that repeated reuse does not add up.
 */
#include "track/EnvChunkPart.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"

namespace Game {

void EnvChunkPart::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_useRandomRotation", _useRandomRotation);
    v.Field("_useRandomScale", _useRandomScale);
    v.Field("_minSize", _minSize);
    v.Field("_maxSize", _maxSize);
}

void EnvChunkPart::OnEnable()
{
    if (_useRandomRotation) {
        GetTransform().SetRotation(Engine::Random::Rotation());
    }
    if (_useRandomScale) {
        // One factor serves all three axes, which keeps the proportions.
        GetTransform().SetLocalScale(Engine::Vec3::One * Engine::Random::Range(_minSize, _maxSize));
    }
}

} // namespace Game
