/*
 * Switches one referenced object between two layers: a collision or trigger entry sends it to the
 * wall layer, and a reset brings it back.
 */
#include "track/GroundPlatform.h"

#include "engine/content/FieldVisitor.h"

namespace Game {

void GroundPlatform::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_safeLayer", _safeLayer);
    v.Field("_wallLayer", _wallLayer);
    v.Field("_platformGO", _platformGO);
}

void GroundPlatform::ResetComponent() { MoveTo(_safeLayer); }

void GroundPlatform::Touch() { MoveTo(_wallLayer); }

void GroundPlatform::MoveTo(int layer)
{
    if (Engine::SceneObject* platform = _platformGO.Get()) {
        platform->SetLayer(layer);
    }
}

} // namespace Game
