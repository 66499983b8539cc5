#include "app/autopilot/RaceSteering.h"

#include <algorithm>
#include <cmath>

namespace App {
namespace {

using Cell = TrackReader::Cell;

/// The marker moving this far in a frame is the glide to a new aim: the last step has landed.
constexpr float GlideSpeed = 0.05f;
/// How far around the aim the player looks for a landing spot, metres.
constexpr float LookBehind = 2.6f;
constexpr float LookAhead = 3.0f;
constexpr float LookSpacing = 0.2f;
/// Closer than this to the aim it is good enough: the finger rests.
constexpr float Deadband = 0.12f;
/// Drag per metre between aim and wish, screen pixels per frame.
constexpr float DragGain = 8.0f;
/// With the way clear, the step is stretched by this much at a time (a longer step is a faster race).
constexpr float Stretch = 0.4f;
/// Frames between fresh looks at the lane while a target stands.
constexpr int RethinkFrames = 6;
/// Costs of a landing spot.
constexpr float DeathCost = 100.0f;
constexpr float PuddleCost = 3.0f;
constexpr float GemReward = 2.5f;
constexpr float LimitCost = 50.0f;

} // namespace

RaceSteering::RaceSteering(const AutopilotSkill& skill, AutopilotGoal goal, std::mt19937& random)
    : _skill(skill), _goal(goal), _random(&random)
{
}

void RaceSteering::Reset()
{
    _seen.clear();
    _gliding = false;
    _target.reset();
    _slipFrames = 0;
    _pushFrames = 0;
    _pushSign = 0.0f;
    _blockedUp = false;
    _blockedDown = false;
}

void RaceSteering::OnNewFlip()
{
    _target.reset();
    _blockedUp = false;
    _blockedDown = false;
    _pushFrames = 0;
    std::normal_distribution<float> noise(0.0f, _skill.aimNoise);
    _noise = noise(*_random);
    std::uniform_real_distribution<float> chance(0.0f, 1.0f);
    if (chance(*_random) < _skill.slipChance) {
        _slipFrames = _skill.slipFrames;
        _slipWrongWay = chance(*_random) < 0.5f;
    }
}

bool RaceSteering::Deadly(float landing) const
{
    // A wall just behind the landing spot takes the falling end; one just ahead the next flip's rise.
    return _track.AnyIn(landing - 0.7f, landing + 0.4f, Cell::Wall) ||
           _track.AnyIn(landing - 0.3f, landing + 0.3f, Cell::Void);
}

float RaceSteering::Cost(float landing, float aim) const
{
    const float move = landing - aim;
    float cost = std::abs(move);
    if ((move > 0.1f && _blockedUp) || (move < -0.1f && _blockedDown)) {
        cost += LimitCost;
    }
    if (_goal == AutopilotGoal::Crash) {
        const bool deadly = _track.AnyIn(landing - 0.2f, landing + 0.2f, Cell::Wall) || _track.At(landing) == Cell::Void;
        return cost - (deadly ? DeathCost : 0.0f);
    }
    if (Deadly(landing)) {
        cost += DeathCost;
    }
    if (_track.AnyIn(landing - 0.4f, landing + 0.4f, Cell::Puddle)) {
        cost += PuddleCost;
    }
    if (std::abs(move) <= _skill.gemReach && _track.AnyIn(landing - 0.25f, landing + 0.25f, Cell::Gem)) {
        cost -= GemReward;
    }
    return cost;
}

float RaceSteering::ChooseTarget(float aim) const
{
    float best = aim;
    float bestCost = Cost(aim, aim);
    // Nearest first, forward before back at equal distance, so ties keep the race quick.
    for (float d = LookSpacing; d <= LookAhead; d += LookSpacing) {
        for (const float landing : {aim + d, aim - d}) {
            if (landing < aim - LookBehind) {
                continue;
            }
            const float cost = Cost(landing, aim);
            if (cost < bestCost - 1e-3f) {
                best = landing;
                bestCost = cost;
            }
        }
    }
    if (_goal == AutopilotGoal::Win && best == aim && !_blockedUp && Cost(aim + Stretch, aim) < bestCost + Stretch + 0.5f &&
        !Deadly(aim + Stretch)) {
        best = aim + Stretch;
    }
    if (_goal == AutopilotGoal::Crash && bestCost > -DeathCost * 0.5f && !_blockedUp) {
        // Nothing deadly in sight yet: long steps reach the next wall soonest.
        best = aim + Stretch;
    }
    return best;
}

void RaceSteering::TrackLimits(float aim, float drag)
{
    const float sign = drag > 0.5f ? 1.0f : drag < -0.5f ? -1.0f : 0.0f;
    if (sign == 0.0f || sign != _pushSign) {
        _pushSign = sign;
        _pushFrames = 0;
        _pushStartAim = aim;
        return;
    }
    ++_pushFrames;
    // The hand answers late and the eye sees late: give the marker that long to move before judging.
    if (_pushFrames > _skill.reactionFrames + 15 && std::abs(aim - _pushStartAim) < 0.05f) {
        (sign > 0.0f ? _blockedUp : _blockedDown) = true;
    }
    if (std::abs(aim - _pushStartAim) >= 0.05f) {
        _pushFrames = 0;
        _pushStartAim = aim;
    }
}

float RaceSteering::Drag(float aim)
{
    if (!_target) {
        return 0.0f;
    }
    const float error = *_target + _noise - aim;
    float drag = 0.0f;
    if (std::abs(error) > Deadband) {
        drag = std::clamp(error * DragGain, -_skill.maxDragPixels, _skill.maxDragPixels);
        if (std::abs(drag) < 1.0f) {
            drag = drag > 0.0f ? 1.0f : -1.0f;
        }
    }
    if (_slipFrames > 0) {
        --_slipFrames;
        if (!_slipWrongWay) {
            return 0.0f;
        }
        return drag != 0.0f ? -drag : _skill.maxDragPixels * 0.5f;
    }
    return drag;
}

float RaceSteering::Frame(Engine::Vec3 marker)
{
    _seen.push_back(marker.z);
    const std::size_t keep = static_cast<std::size_t>(_skill.reactionFrames) + 3;
    while (_seen.size() > keep) {
        _seen.pop_front();
    }
    if (_seen.size() < 3) {
        return 0.0f;
    }
    // What the player has taken in so far: the marker as it was a reaction time ago.
    const std::size_t at = _seen.size() > static_cast<std::size_t>(_skill.reactionFrames) + 2
                               ? _seen.size() - 1 - static_cast<std::size_t>(_skill.reactionFrames)
                               : 2;
    const float m = _seen[at];
    const float v = m - _seen[at - 1];
    const float vBefore = _seen[at - 1] - _seen[at - 2];
    if (std::abs(vBefore) > GlideSpeed) {
        const float ratio = v / vBefore;
        if (ratio > 0.2f && ratio < 0.99f) {
            _glideRatio = _glideRatio == 0.0f ? ratio : _glideRatio * 0.9f + ratio * 0.1f;
        }
    }
    // A gliding marker is read for where it will come to rest.
    _aim = _glideRatio > 0.0f ? m + v * _glideRatio / (1.0f - _glideRatio) : m;

    const bool gliding = v > GlideSpeed;
    if (gliding && !_gliding) {
        OnNewFlip();
    }
    _gliding = v > GlideSpeed * 0.5f;

    if (!_target || ++_sinceRethink >= RethinkFrames) {
        _sinceRethink = 0;
        _track.Scan(marker.x, marker.y, _aim - LookBehind - 1.0f, _aim + LookAhead + 1.0f, LookSpacing);
        const float wish = ChooseTarget(_aim);
        // Keep the standing plan unless the new one is clearly better: no dithering between spots.
        const bool reached = _target && std::abs(*_target + _noise - _aim) <= Deadband;
        if (!_target || reached || Cost(wish, _aim) < Cost(*_target, _aim) - 0.5f) {
            _target = wish;
        }
    }
    const float drag = Drag(_aim);
    TrackLimits(_aim, drag);
    return drag;
}

} // namespace App
