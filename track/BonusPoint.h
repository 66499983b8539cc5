#pragma once

#include "engine/math/Rgba.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

#include <memory>

namespace Engine {
class Material;
class MeshRenderer;
class ParticleEffect;
class TextLabel3D;
} // namespace Engine

namespace Game {

struct RaceEvent;

/// One numbered platform of the bonus section, taken from a pool: shows its multiplier, dips when a
/// racer steps off it and plays its effects on the step and on the final platform. Each platform the
/// human racer reaches lights up for the rest of the walk, so the multiplier it earned stands out on
/// the track itself.
class BonusPoint : public Engine::Component {
public:
    /// The platform's index on its lane, 0 first.
    int ID = 0;

    float Mult() const { return _mult; }
    /// Loop flag of the step effect.
    bool LoopingEffects() const;
    void SetLoopingEffects(bool loop);
    /// The latest delayed call or move of the dip.
    Engine::TweenHandle Tween() const { return _tween; }

    /// Readies a platform for a new level: stops every effect and the dip, labels it "x<multiplier>"
    /// and colours its top through its own material, not lit up.
    void Initialize(float multiplier, Engine::Rgba color);
    /// Whether the human racer has reached it since Initialize.
    bool LitUp() const { return _litUp; }
    /// After `delay` seconds of real time, dips 0.3 down and comes back, each half _animationDuration.
    void PlayAnimation(float delay);
    /// Plays the step effect once (or in a loop when LoopingEffects is set).
    void PlayStepEffect();
    /// Plays the step effect, and the finish effect too when `special`.
    void ShowEffects(bool special);

    /// Content fields: _textMesh, _upperPlatformMeshRend, _particleSystem, _finishEffect, _animationDuration.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    /// `depth` metres below the height the dip started from.
    void Dip(float restY, float depth);
    /// A human racer's BonusPlatformReached at this platform lights it up.
    void OnRaceEvent(const RaceEvent& event);

    Engine::Handle<Engine::TextLabel3D> _textMesh;
    Engine::Handle<Engine::MeshRenderer> _upperPlatformMeshRend;
    Engine::Handle<Engine::ParticleEffect> _particleSystem;
    Engine::Handle<Engine::ParticleEffect> _finishEffect;
    float _animationDuration = 0.2f;
    Engine::TweenHandle _tween;
    float _mult = 1.0f;
    Engine::Rgba _color = Engine::Rgba::White;
    bool _litUp = false;
    // Made on first colouring, so recolouring one platform leaves the shared material alone.
    std::shared_ptr<Engine::Material> _ownMaterial;
};

} // namespace Game
