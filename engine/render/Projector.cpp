/*
 * Tests whether a world point falls inside a projector's box or pyramid, exposes its settings to
 * content, and keeps it in the render list while it is enabled.
 */
#include "engine/render/Projector.h"

#include "engine/content/FieldVisitor.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"

#include <cmath>

namespace Engine {

bool Projector::FrustumContains(Vec3 world) const
{
    const Transform& transform = GetTransform();
    // Undoing position and then rotation, but not scale, leaves depth along local z.
    const Vec3 local = transform.Rotation().Inverse() * (world - transform.Position());
    if (local.z < _nearClip || local.z > _farClip) {
        return false;
    }
    // Half the picture's height at the point's depth.
    const float halfHeight = _orthographic ? _orthographicSize : local.z * std::tan(_fieldOfView * 0.5f * Deg2Rad);
    // At depth 10 with a 30 degree opening, half the height is about 2.68; an aspect ratio of 2
    // makes half the width 5.36.
    return Abs(local.y) <= halfHeight && Abs(local.x) <= halfHeight * _aspectRatio;
}

void Projector::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("nearClip", _nearClip);
    v.Field("farClip", _farClip);
    v.Field("fieldOfView", _fieldOfView);
    v.Field("aspectRatio", _aspectRatio);
    v.Field("orthographic", _orthographic);
    v.Field("orthographicSize", _orthographicSize);
    v.Field("material", _material);
    v.Field("ignoreLayers", _ignoreLayers);
}

void Projector::OnEnable() { RenderList<Projector>::Add(*this); }

void Projector::OnDisable() { RenderList<Projector>::Remove(*this); }

} // namespace Engine
