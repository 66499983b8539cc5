/*
 * Builds drag records step by step: a default record fixes the touch times, and each later one
 * copies those times and adds the latest movement. Position and the durations are not stored but
 * read at the moment of the call, so a kept copy goes on changing in them.
 */
#include "core/input/MouseData.h"

#include "engine/core/Time.h"
#include "engine/input/PointerInput.h"

namespace Nimbra {

namespace {
float ScaledNow() { return static_cast<float>(Engine::Time::TimeSinceStart()); }
float UnscaledNow() { return static_cast<float>(Engine::Time::UnscaledTimeSinceStart()); }
} // namespace

MouseData::MouseData(float touchTime, float touchTimeUnscaled)
    : _touchTimeScaled(touchTime), _touchTimeUnscaled(touchTimeUnscaled)
{
}

MouseData MouseData::GetDefaultFromUpdate() { return MouseData(ScaledNow(), UnscaledNow()); }

MouseData MouseData::GetDefault(float touchTime, float touchTimeUnscaled)
{
    return MouseData(touchTime, touchTimeUnscaled);
}

MouseData::MouseData(const MouseData& previous, Engine::Vec2 position)
    : _isTouching(true),
      _touchTimeScaled(previous._touchTimeScaled),
      _touchTimeUnscaled(previous._touchTimeUnscaled),
      _previousFramePosition(position)
{
    // The first step has no earlier position and counts as no movement; otherwise a touch starting
    // at x = 300 would seem dragged from the origin.
    const Engine::Vec2 delta = previous._previousFramePosition ? position - *previous._previousFramePosition
                                                               : Engine::Vec2::Zero;
    _frameDragDelta = delta;
    _summaryDragDelta = previous._summaryDragDelta + delta;
    // Adds path length, so 30 pixels right and 30 back give distance 60 but a net delta of 0.
    _summaryDragDistance = previous._summaryDragDistance + delta.Length();
}

Engine::Vec2 MouseData::Position() const
{
    const Engine::PointerInput* pointer = Engine::PointerInput::Current();
    return pointer ? pointer->Position() : Engine::Vec2::Zero;
}

float MouseData::TouchDurationScaled() const { return ScaledNow() - _touchTimeScaled; }

float MouseData::TouchDurationUnscaled() const { return UnscaledNow() - _touchTimeUnscaled; }

} // namespace Nimbra
