#include "spirel/SpirelSettings.h"

#include "engine/content/FieldVisitor.h"

#include <algorithm>
#include <cmath>

namespace Game {
namespace {

// Lower bound first: with crossed bounds a value below the lower one takes it, every other value takes
// the upper one. The current maximum may drop below the minimum step, and this is the order the step
// logic is tuned to.
float ClampLowFirst(float value, float low, float high)
{
    if (value < low) {
        return low;
    }
    if (value > high) {
        return high;
    }
    return value;
}

} // namespace

float SpirelSettings::MinStep() const { return ClampLowFirst(_minStep, 0.0f, StepLimit); }
float SpirelSettings::MaxStep() const { return ClampLowFirst(_maxStep, 0.0f, StepLimit); }
float SpirelSettings::FillPercentage() const { return ClampLowFirst(_fillPercentage, 0.0f, 100.0f); }
float SpirelSettings::DeltaTimeAnimation() const { return ClampLowFirst(_currentDeltaTimeAnimation, 0.0f, 100.0f); }
// Each ring is a pooled body: the longest step at the most rings per unit the editor allows.
int SpirelSettings::PointsCount() const
{
    return static_cast<int>(std::clamp(_pointsCount, 0.0f, static_cast<float>(MaxRings)));
}
float SpirelSettings::CurrentMaxHeight() const { return _pointsCount * _heightMultPerRing; }
float SpirelSettings::CurrentStepMovingDown() const { return _stepMovingDownPerRing * _pointsCount; }

void SpirelSettings::ChangeCurrentStep(float value)
{
    _currentStep = ClampLowFirst(value, _minStep, _currentMaxStep);
    _pointsCount = _currentStep * _pointsRatio;
}

void SpirelSettings::ChangeMaxStep(float val) { _currentMaxStep = val; }

void SpirelSettings::ResetSpirelSettings()
{
    _currentStep = _minStep;
    _pointsCount = _minStep * _pointsRatio;
    _currentDeltaTimeAnimationMult = 1.0f;
    _currentMaxStep = _maxStep;
    _currentDeltaTimeAnimation = _animationTimeCurve.Evaluate(0.0f);
}

void SpirelSettings::SetAnimationTimeDeltaValue(float val)
{
    _currentDeltaTimeAnimation = _animationTimeCurve.Evaluate(val) * _currentDeltaTimeAnimationMult;
}

void SpirelSettings::SetAnimationTimeDeltaValue()
{
    const float minStep = MinStep();
    float place = (_currentStep - minStep) / (_currentMaxStep - minStep);
    if (!std::isfinite(place)) {
        // No range between minimum and maximum (0/0 or x/0). A step at or below the minimum flips like
        // the shortest step, which is also what ResetSpirelSettings stores; one above it like the
        // longest.
        place = _currentStep > minStep ? 1.0f : 0.0f;
    }
    _currentDeltaTimeAnimation = _animationTimeCurve.Evaluate(place) * _currentDeltaTimeAnimationMult;
}

void SpirelSettings::ChangeDeltaTimeAnimationMult(float val) { _currentDeltaTimeAnimationMult = val; }

void SpirelSettings::Fields(Engine::FieldVisitor& v)
{
    SettingsAsset::Fields(v);
    // The step logic reads these raw (see ClampLowFirst), so past the editor's range they are bounded
    // hard: a step of a kilometre already leaves the track, and far beyond it float sums stop moving.
    v.Field("_minStep", _minStep, Engine::FieldLimit{-RawStepLimit, RawStepLimit});
    v.Field("_maxStep", _maxStep, Engine::FieldLimit{-RawStepLimit, RawStepLimit});
    // The editor keeps these in range; a hand-edited file past them would ask for a curve overrun or
    // hundreds of thousands of rings, so the loader brings them back with a warning.
    v.Field("_fillPercentage", _fillPercentage, Engine::FieldRange{0.0f, 1.0f});
    v.Field("_pointsRatio", _pointsRatio, Engine::FieldRange{0.0f, 100.0f});
    v.Field("_animationTimeCurve", _animationTimeCurve);
    v.Field("_stepMovingDownPerRing", _stepMovingDownPerRing);
    v.Field("_heightMultPerRing", _heightMultPerRing);
    v.Field("_ringRadius", _ringRadius);
    v.Field("_maxStepDeltaPerBonus", _maxStepDeltaPerBonus, Engine::FieldLimit{-100, 100});
}

} // namespace Game
