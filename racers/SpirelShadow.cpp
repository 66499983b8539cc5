/*
 * Fits a projector to the span between a racer's two Spirel ends in each LateUpdate. Both ends are
 * read afresh through the racer handle; while the racer, its Spirel or the projector is missing,
 * the last placement stays.
 */
#include "racers/SpirelShadow.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Projector.h"
#include "racers/PlayerBase.h"
#include "spirel/Spirel.h"

#include <algorithm>
#include <cmath>

namespace Game {

void SpirelShadow::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_racer", _racer);
    v.Field("_height", _height);
    v.Field("_halfWidth", _halfWidth);
    v.Field("_margin", _margin);
}

void SpirelShadow::Awake() { _projector = GetComponent<Engine::Projector>(); }

void SpirelShadow::LateUpdate()
{
    const PlayerBase* racer = _racer.Get();
    const Spirel* spirel = racer ? racer->GetSpirel() : nullptr;
    if (!_projector || !spirel) {
        return;
    }
    const Engine::Vec3 standing = spirel->EndPoint();
    const Engine::Vec3 flipping = spirel->MovedPoint();
    const float halfLength = std::abs(flipping.z - standing.z) * 0.5f + _margin;
    const float top = std::max(standing.y, flipping.y);
    // Rises with the flipping end once that is more than _height above the standing end.
    GetTransform().SetPosition({(standing.x + flipping.x) * 0.5f, std::max(top, standing.y + _height),
                                (standing.z + flipping.z) * 0.5f});
    // Cast down, the picture's height runs along the track and its width across it.
    _projector->SetOrthographicSize(halfLength);
    // With ends 0.8 apart and the default fields, halfLength is 0.4 + 0.35 = 0.75 and the ratio
    // 0.45 / 0.75 = 0.6.
    _projector->SetAspectRatio(_halfWidth / std::max(halfLength, 1e-3f));
}

} // namespace Game
