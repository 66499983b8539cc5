#pragma once

#include "core/input/IMouseData.h"

namespace Nimbra {

/// The drag record of one touch. A value: each update makes a new record from the previous one.
class MouseData final : public IMouseData {
public:
    /// Not touching, both touch times now, no previous position, zero distance and deltas.
    static MouseData GetDefaultFromUpdate();
    /// The same with the given touch times.
    static MouseData GetDefault(float touchTime, float touchTimeUnscaled);

    /// The next update step: `previous` with the pointer now at `position`.
    MouseData(const MouseData& previous, Engine::Vec2 position);
    MouseData(const MouseData&) = default;
    MouseData& operator=(const MouseData&) = default;

    bool IsTouching() const override { return _isTouching; }
    float TouchTimeScaled() const override { return _touchTimeScaled; }
    float TouchTimeUnscaled() const override { return _touchTimeUnscaled; }
    float SummaryDragDistance() const override { return _summaryDragDistance; }
    Engine::Vec2 SummaryDragDelta() const override { return _summaryDragDelta; }
    Engine::Vec2 FrameDragDelta() const override { return _frameDragDelta; }
    Engine::Vec2 Position() const override;
    std::optional<Engine::Vec2> PrevMousePos() const override { return _previousFramePosition; }
    float TouchDurationScaled() const override;
    float TouchDurationUnscaled() const override;

private:
    MouseData(float touchTime, float touchTimeUnscaled);

    bool _isTouching = false;
    float _touchTimeScaled = 0.0f;
    float _touchTimeUnscaled = 0.0f;
    std::optional<Engine::Vec2> _previousFramePosition;
    float _summaryDragDistance = 0.0f;
    Engine::Vec2 _summaryDragDelta;
    Engine::Vec2 _frameDragDelta;
};

} // namespace Nimbra
