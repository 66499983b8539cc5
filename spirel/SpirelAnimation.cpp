#include "spirel/SpirelAnimation.h"

#include "core/pools/Pool.h"
#include "engine/math/MathUtil.h"
#include "engine/math/Quat.h"
#include "engine/scene/Transform.h"
#include "spirel/SpirelMovement.h"

#include <algorithm>
#include <utility>

namespace Game {

using Engine::Quat;
using Engine::Vec3;

namespace {

// Turns a ring's +y axis onto -z and its +z onto +y, so that after the look rotation the ring's axis
// runs along the curve.
const Quat QuarterTurnX = Quat::AngleAxis(-90.0f, Vec3::Right);

Quat AlongCurve(Vec3 direction) { return Quat::LookRotation(direction, Vec3::Up) * QuarterTurnX; }

} // namespace

SpirelAnimation::SpirelAnimation(Nimbra::Pool& ringsPool, Engine::Rgba color)
    : _ringsPool(&ringsPool), _color(color)
{
}

void SpirelAnimation::AddCallbacks(SpirelRingCallback trigger, SpirelRingCallback collision, SpirelRingCallback death,
                                   SpirelRingCallback finish, SpirelRingSignal slowDown)
{
    _onRingTrigger = std::move(trigger);
    _onRingCollision = std::move(collision);
    _onRingDeath = std::move(death);
    _onRingFinish = std::move(finish);
    _onRingSlowedDown = std::move(slowDown);
}

void SpirelAnimation::SetEnabled(bool value)
{
    _enabled = value;
    for (const auto& handle : _activeRings) {
        if (SpirelRing* ring = handle.Get()) {
            ring->SetMoved(false);
        }
    }
}

void SpirelAnimation::Reset()
{
    if (Nimbra::Pool* pool = _ringsPool.Get()) {
        pool->RemoveAll();
    }
    _activeRings.clear();
    _points.clear();
}

void SpirelAnimation::PlayEfects()
{
    for (const auto& handle : _activeRings) {
        if (SpirelRing* ring = handle.Get()) {
            ring->PlayEffect();
        }
    }
}

SpirelRing* SpirelAnimation::ActiveRing(std::size_t index) const
{
    return index < _activeRings.size() ? _activeRings[index].Get() : nullptr;
}

void SpirelAnimation::UpdatePoints(PlayerType parentType, int pointsCount, float fillPercentage, float maxHeight,
                                   float spirelTime, Vec3 p1Static, Vec3 p4Static, Vec3 movedPoint, Vec3 endPoint)
{
    if (pointsCount < 1) {
        return;
    }
    const float t = spirelTime;
    const float height = maxHeight;
    const Vec3 p1 = p1Static;
    const Vec3 p4 = p4Static;
    const Vec3 m = movedPoint;

    // The curve runs from the flipping end to the front end in the first half of the flip and the
    // other way round in the second, so that it always starts where it is steepest.
    const float s = t >= 0.5f ? 1.0f - t : t;
    const float h1 = Engine::Lerp(height, 1.15f * height, 2.0f * s);
    const Vec3 a = t <= 0.5f ? m : p4;
    const Vec3 b = t <= 0.5f ? p4 : m;
    const float h2 = t < 0.5f ? Engine::Lerp(height, -height, 2.0f * t) : Engine::Lerp(-height, height, 2.0f * (t - 0.5f));
    const Vec3 c2 = Engine::Lerp(Vec3{p1.x, p1.y + h1, p1.z + 0.2f}, Vec3{p4.x, p4.y + height, p4.z + 0.2f}, 2.0f * t);
    float z3 = p4.z - 0.2f;
    if (c2.z >= p4.z - 0.4f) {
        z3 = Engine::Lerp(p4.z - 0.2f, endPoint.z - 0.2f, 2.0f * (t - 0.5f));
    }
    const Vec3 c3{p4.x, Engine::Lerp(p4.y + height, m.y + h2, t), z3};
    auto curve = [&](float tau) { return SpirelMovement::CalculateBezierPoint(a, c2, c3, b, tau); };

    _points.clear();
    const float d = fillPercentage / static_cast<float>(pointsCount);
    float tau = 0.01f;
    for (int i = 0; i < pointsCount; ++i) {
        SpirelAnimationPoint point;
        point.Position = curve(tau);
        point.Rotation = i == 0 ? Quat::Identity : AlongCurve(curve(tau - d / 2.0f) - curve(tau + d / 2.0f));
        _points.push_back(point);
        tau += d;
    }
    _points.push_back({curve(0.99f), AlongCurve(curve(1.0f - d) - curve(1.0f))});
    _points.front().Rotation = AlongCurve(curve(d) - curve(0.0f));
    _middlePoint = curve(0.5f);

    if (t >= 0.5f) {
        Reverse();
    }
    UpdateRings(parentType, _points, t >= TriggerTime);
}

void SpirelAnimation::Reverse() { std::reverse(_points.begin(), _points.end()); }

void SpirelAnimation::DropLostRings()
{
    // A ring destroyed behind the pool's back (a scene unload) no longer takes part.
    std::erase_if(_activeRings, [](const Engine::Handle<SpirelRing>& ring) { return !ring.Get(); });
}

void SpirelAnimation::UpdateRings(PlayerType parentType, const std::vector<SpirelAnimationPoint>& points,
                                  bool enableTrigger)
{
    DropLostRings();
    const std::size_t count = points.size();
    Nimbra::Pool* pool = _ringsPool.Get();

    while (_activeRings.size() < count && pool) {
        Engine::SceneObject& item = pool->Get();
        SpirelRing* ring = item.GetComponent<SpirelRing>();
        if (!ring) {
            pool->Return(item);
            break;
        }
        ring->Initialize(_color, parentType, _onRingTrigger, _onRingCollision, _onRingDeath, _onRingFinish,
                         _onRingSlowedDown);
        _activeRings.emplace_back(ring);
    }
    if (_activeRings.size() > count) {
        for (std::size_t i = count; i < _activeRings.size(); ++i) {
            if (SpirelRing* ring = _activeRings[i].Get()) {
                ring->SetMoved(false);
                ring->ResetCallbacks();
                if (pool) {
                    pool->Return(ring->GetSceneObject());
                }
            }
        }
        _activeRings.resize(count);
    }

    if (_activeRings.size() != count || count == 0) {
        for (const auto& handle : _activeRings) {
            handle->SetMoved(false);
        }
        return;
    }
    // Every landing trigger goes off and only ring 0's may come back on. Each trigger is set once to
    // its final state, so a trigger that stays live is not restarted every step: it reports a surface
    // when it first meets it.
    const std::size_t last = count - 1;
    for (std::size_t i = 0; i < count; ++i) {
        SpirelRing& ring = *_activeRings[i].Get();
        ring.SetIsTrigger(i == 0 || i == last);
        ring.SetMoved(i == 0 && enableTrigger);
        Engine::Transform& transform = ring.GetTransform();
        transform.SetRotation(points[i].Rotation);
        transform.SetPosition(points[i].Position);
    }
}

void SpirelAnimation::EnableJoints()
{
    Engine::Rigidbody* previous = nullptr;
    bool first = true;
    for (const auto& handle : _activeRings) {
        SpirelRing* ring = handle.Get();
        if (!ring) {
            continue;
        }
        ring->ConnectTo(first ? nullptr : previous);
        first = false;
        previous = ring->Body();
    }
}

} // namespace Game
