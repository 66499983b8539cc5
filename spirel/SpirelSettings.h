#pragma once

#include "engine/content/SettingsAsset.h"
#include "engine/math/EvalCurve.h"

namespace Game {

/// The step settings of one Spirel (one asset per racer) and the running values of the race in
/// progress: the current step, its current maximum, the ring count and the flip speed. Steps are world
/// units along +z. The running values mean something only after ResetSpirelSettings.
class SpirelSettings : public Engine::SettingsAsset {
public:
    /// The step range the properties clamp to.
    static constexpr float StepLimit = 100.0f;
    /// The bound content may set the raw steps within.
    static constexpr double RawStepLimit = 1000.0;
    /// The most rings a Spirel is made of.
    static constexpr int MaxRings = 10000;

    /// Shortest step, clamped to 0..100 on reading; resets, falls and respawns return to it.
    float MinStep() const;
    /// Maximum step at the start of a race, clamped to 0..100.
    float MaxStep() const;
    /// Share of the curve parameter range that the rings cover, clamped to 0..100 (1 covers it all).
    float FillPercentage() const;
    /// Per-frame advance of the flip parameter, clamped to 0..100: a value v gives a flip of about 1/v
    /// frames.
    float DeltaTimeAnimation() const;
    /// Ring count of the current step, truncated toward zero.
    int PointsCount() const;
    /// Arc height of the current step: the fractional ring count times the height per ring.
    float CurrentMaxHeight() const;
    /// Fall speed of the landing end for the fractional ring count, per unit of the racer's time step.
    float CurrentStepMovingDown() const;

    float StepMovingDownPerRing() const { return _stepMovingDownPerRing; }
    float HeightMultPerRing() const { return _heightMultPerRing; }
    /// Radius of the sphere cast that finds the stair under a landing end.
    float RingRadius() const { return _ringRadius; }
    /// Rings per unit of step length.
    float PointsRatio() const { return _pointsRatio; }
    float MaxStepDeltaPerBonus() const { return _maxStepDeltaPerBonus; }
    float CurrentMaxStep() const { return _currentMaxStep; }
    float CurrentStep() const { return _currentStep; }
    float CurrentDeltaTimeAnimationMult() const { return _currentDeltaTimeAnimationMult; }
    const Engine::EvalCurve& AnimationTimeCurve() const { return _animationTimeCurve; }

    /// Sets the step, kept between the stored minimum (unclamped) and the current maximum, and the ring
    /// count that goes with it.
    void ChangeCurrentStep(float value);
    /// Sets the current maximum as given; the current step stays until the next ChangeCurrentStep.
    void ChangeMaxStep(float val);
    /// Back to the start of a race: minimum step, its ring count, full speed, the stored maximum and
    /// the flip speed of the shortest step.
    void ResetSpirelSettings();
    /// Flip speed from the curve at `val` (1 is the bonus-section speed), times the slow-down factor.
    void SetAnimationTimeDeltaValue(float val);
    /// Flip speed from the curve at the current step's place between the minimum and the current
    /// maximum (not clamped), times the slow-down factor. A maximum equal to the minimum leaves no
    /// range: the step then counts as at the bottom of it when it is at or below the minimum, at the
    /// top otherwise, instead of feeding the curve an infinity or a NaN.
    void SetAnimationTimeDeltaValue();
    /// Slow-down factor on the curve value; 1 except while a puddle slows the Spirel.
    void ChangeDeltaTimeAnimationMult(float val);

    void Fields(Engine::FieldVisitor& v) override;

private:
    float _minStep = 2.0f;
    float _maxStep = 6.0f;
    float _fillPercentage = 1.0f;
    float _pointsRatio = 5.0f;
    Engine::EvalCurve _animationTimeCurve;
    float _stepMovingDownPerRing = 0.1f;
    float _heightMultPerRing = 0.15f;
    float _ringRadius = 0.2f;
    float _maxStepDeltaPerBonus = 0.5f;

    float _currentDeltaTimeAnimation = 0.0f;
    float _currentDeltaTimeAnimationMult = 1.0f;
    float _currentMaxStep = 0.0f;
    float _currentStep = 0.0f;
    float _pointsCount = 0.0f;
};

} // namespace Game
