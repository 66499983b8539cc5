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
/// Frames the marker takes to come to rest after a stroke, beyond the reaction time.
constexpr int SettleFrames = 10;
/// What a pixel of drag may plausibly move the aim, metres.
constexpr float MinMetresPerPixel = 0.005f;
constexpr float MaxMetresPerPixel = 0.2f;
/// The longest single stroke, pixels.
constexpr float MaxStrokePixels = 120.0f;
/// Per metre of moving the marker: moving costs a little, forward pays (a longer step is a quicker race).
constexpr float MoveCost = 0.3f;
constexpr float ForwardReward = 0.8f;
/// How far into a flip, as a share of its length, a safe aim is no longer changed.
constexpr float LateInFlip = 0.5f;
/// Shorter gaps between two glides are one flip seen twice.
constexpr int MinFlipFrames = 5;
/// Frames between fresh looks at the lane while a target stands.
constexpr int RethinkFrames = 6;
/// Costs of a landing spot.
constexpr float DeathCost = 100.0f;
constexpr float PuddleCost = 3.0f;
constexpr float PlatformCost = 4.0f;
constexpr float GemReward = 2.5f;
constexpr float LimitCost = 50.0f;
/// How far past a known step limit a landing still counts as reachable, metres.
constexpr float ReachSlack = 0.15f;

} // namespace

RaceSteering::RaceSteering(const AutopilotSkill& skill, AutopilotGoal goal, Engine::RandomStream& random)
    : _skill(skill), _goal(goal), _random(&random)
{
}

void RaceSteering::Reset()
{
    // Everything learnt goes too: a player takes each race as it comes, so the drag scale, glide and
    // flip length learnt in one race must not carry into the next.
    *this = RaceSteering(_skill, _goal, *_random);
}

void RaceSteering::OnNewFlip()
{
    _target.reset();
    _blockedUp = false;
    _blockedDown = false;
    _noise = _random->Normal(0.0f, _skill.aimNoise);
    if (_random->Value() < _skill.slipChance) {
        _slipFrames = _skill.slipFrames;
        _slipWrongWay = _random->Value() < 0.5f;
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
    float cost = std::abs(move) * MoveCost;
    if ((move > 0.1f && _blockedUp) || (move < -0.1f && _blockedDown) || OutOfReach(landing)) {
        cost += LimitCost;
    }
    if (_goal == AutopilotGoal::Crash) {
        const bool deadly =
            _track.AnyIn(landing - 0.2f, landing + 0.2f, Cell::Wall) || _track.At(landing) == Cell::Void;
        // Nothing deadly in sight: long steps reach the next wall soonest.
        return cost - (deadly ? DeathCost : 0.0f) - move * ForwardReward;
    }
    // A longer step is a quicker race.
    cost -= move * ForwardReward;
    if (Deadly(landing)) {
        cost += DeathCost;
    }
    if (_track.AnyIn(landing - 0.4f, landing + 0.4f, Cell::Puddle)) {
        cost += PuddleCost;
    }
    // A player who has fallen through a crumbling lane once keeps off the next.
    if (_track.AnyIn(landing - 0.3f, landing + 0.3f, Cell::Platform)) {
        cost += PlatformCost;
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
    for (float d = LookSpacing; d <= LookAhead + 1e-3f; d += LookSpacing) {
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
    return best;
}

bool RaceSteering::OutOfReach(float landing) const
{
    if (!_front) {
        return false;
    }
    const float step = landing - *_front;
    return (_longestStep && step > *_longestStep + ReachSlack) || (_shortestStep && step < *_shortestStep - ReachSlack);
}

void RaceSteering::EndStroke(float aim)
{
    const float moved = aim - _strokeStartAim;
    const float expected = _strokePixels * _metresPerPixel;
    if (!_flipDuringStroke && std::abs(_strokePixels) >= 1.0f) {
        if (std::abs(moved) < std::abs(expected) * 0.15f) {
            // It did not budge: the step is as long (or as short) as it gets.
            (_strokePixels > 0.0f ? _blockedUp : _blockedDown) = true;
            if (_front) {
                (_strokePixels > 0.0f ? _longestStep : _shortestStep) = aim - *_front;
            }
        } else if (moved * _strokePixels > 0.0f) {
            // A far-off reading is something else moving the marker (a landing, a break): not the drag.
            const float measured = moved / _strokePixels;
            if (measured > _metresPerPixel * 0.3f && measured < _metresPerPixel * 3.0f) {
                _metresPerPixel = std::clamp(_metresPerPixel * 0.6f + measured * 0.4f, MinMetresPerPixel,
                                             MaxMetresPerPixel);
            }
        }
    }
    _strokePixels = 0.0f;
}

float RaceSteering::Drag(float aim)
{
    float drag = 0.0f;
    if (_strokeLeft != 0.0f) {
        drag = std::clamp(_strokeLeft, -_skill.maxDragPixels, _skill.maxDragPixels);
        _strokeLeft -= drag;
        if (_strokeLeft == 0.0f) {
            // Eye and hand are late, and the marker glides: give it that long to come to rest.
            _watching = _skill.reactionFrames + SettleFrames;
        }
    } else if (_watching > 0) {
        if (--_watching == 0) {
            EndStroke(aim);
        }
    } else if (_target) {
        const float error = *_target + _noise - aim;
        if (std::abs(error) > Deadband) {
            _strokeLeft = std::clamp(error / _metresPerPixel, -MaxStrokePixels, MaxStrokePixels);
            _strokePixels = _strokeLeft;
            _strokeStartAim = aim;
            _flipDuringStroke = false;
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
        _seen.erase(_seen.begin());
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
    const float aimBefore = _aim;
    // A gliding marker is read for where it will come to rest.
    _aim = _glideRatio > 0.0f ? m + v * _glideRatio / (1.0f - _glideRatio) : m;

    const bool gliding = v > GlideSpeed;
    ++_framesSinceFlip;
    if (gliding && !_gliding) {
        if (_framesSinceFlip > MinFlipFrames) {
            const float frames = static_cast<float>(_framesSinceFlip);
            _flipFrames = _flipFrames == 0.0f ? frames : _flipFrames * 0.7f + frames * 0.3f;
        }
        _framesSinceFlip = 0;
        OnNewFlip();
        _flipDuringStroke = true;
        // The marker leaves from where the step just landed: the end the next flip stands on.
        _front = aimBefore;
    }
    // Gliding back: the Spirel broke and is laid out again behind; whatever was planned is void.
    const bool backwards = v < -GlideSpeed;
    if (backwards && !_glidingBack) {
        _framesSinceFlip = 0;
        OnNewFlip();
        _front.reset();
        _strokeLeft = 0.0f;
        _watching = 0;
        _strokePixels = 0.0f;
    }
    _glidingBack = v < -GlideSpeed * 0.5f;
    _gliding = v > GlideSpeed * 0.5f;
    // A step seen longer than the longest known means the limit has grown (a gem).
    if (_front && _longestStep && !_gliding && _aim - *_front > *_longestStep) {
        _longestStep = _aim - *_front;
    }

    if (!_target || ++_sinceRethink >= RethinkFrames) {
        _sinceRethink = 0;
        _track.Scan(marker.x, marker.y, _aim - LookBehind - 1.0f, _aim + LookAhead + 1.0f, LookSpacing);
        // A plan for a spot that has gone out of sight is no plan: the lane there is not known now.
        if (_target && (*_target < _track.FromZ() || *_target > _track.ToZ())) {
            _target.reset();
        }
        // Late in a flip the end is coming down: a safe aim is left alone rather than stretched.
        const bool late = _flipFrames > 0.0f && static_cast<float>(_framesSinceFlip) > _flipFrames * LateInFlip;
        const float wish = late && !Deadly(_aim) && _goal == AutopilotGoal::Win ? _aim : ChooseTarget(_aim);
        // Keep the standing plan unless the new one is clearly better: no dithering between spots.
        const bool reached = _target && std::abs(*_target + _noise - _aim) <= Deadband;
        if (!_target || reached || Cost(wish, _aim) < Cost(*_target, _aim) - 0.5f) {
            _target = wish;
        }
    }
    return Drag(_aim);
}

} // namespace App
