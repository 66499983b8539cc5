/*
 * Runs one bonus platform through its reuse: Initialize resets it, race events light it up while
 * it is enabled, and PlayAnimation moves it down and back. Initialize stores the base colour and
 * creates the private material that OnRaceEvent later brightens, so it has to come first for the
 * highlight to show. The dip is a chain of tweens that keeps its current link in _tween, which is
 * what lets Initialize stop it at any stage.
 */
#include "track/BonusPoint.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/Tweens.h"
#include "flow/RaceEvents.h"

#include <cmath>
#include <string>

namespace Game {

namespace {
constexpr float DipDepth = 0.3f;
constexpr const char* TopColor = "_Color";
// How far a reached platform's top goes towards white: lit up in any theme's platform colour.
constexpr float LitUpWhiteness = 0.6f;
// A reached platform is the one the event names, within this many metres across the ground.
constexpr float ReachedWithin = 0.75f;
} // namespace

void BonusPoint::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_textMesh", _textMesh);
    v.Field("_upperPlatformMeshRend", _upperPlatformMeshRend);
    v.Field("_particleSystem", _particleSystem);
    v.Field("_finishEffect", _finishEffect);
    v.Field("_animationDuration", _animationDuration);
}

// A platform without a step effect reads as not looping, and setting the flag on it does nothing.
bool BonusPoint::LoopingEffects() const
{
    const Engine::ParticleEffect* effect = _particleSystem.Get();
    return effect && effect->Loop();
}

void BonusPoint::SetLoopingEffects(bool loop)
{
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->SetLoop(loop);
    }
}

// Added and removed with the same object and method, so a disabled platform no longer hears races.
void BonusPoint::OnEnable() { RaceEvents::OnEvent().Add(this, &BonusPoint::OnRaceEvent); }

void BonusPoint::OnDisable() { RaceEvents::OnEvent().Remove(this, &BonusPoint::OnRaceEvent); }

void BonusPoint::OnRaceEvent(const RaceEvent& event)
{
    if (event.kind != RaceEventKind::BonusPlatformReached || event.racer != PlayerType::Player || _litUp) {
        return;
    }
    const Engine::Vec3 at = GetTransform().Position();
    // Height is ignored, since a dip may have the platform below its rest position. Offsets of 0.5
    // in x and z give about 0.71 and match; 0.6 in both gives about 0.85 and do not.
    if (std::hypot(event.position.x - at.x, event.position.z - at.z) > ReachedWithin) {
        return;
    }
    // Set even when there is no material to recolour, so LitUp() reports the reach and not the
    // look.
    _litUp = true;
    if (_ownMaterial) {
        // Blends from the stored base colour, not the material's current one: a channel at 0.5
        // becomes 0.5 + 0.5 * 0.6 = 0.8.
        _ownMaterial->SetColor(TopColor, Engine::Lerp(_color, Engine::Rgba::White, LitUpWhiteness));
    }
}

void BonusPoint::Initialize(float multiplier, Engine::Rgba color)
{
    // A dip left from the previous use would otherwise go on moving the platform in the new level.
    _tween.Kill();
    _mult = multiplier;
    _color = color;
    _litUp = false;
    for (const auto& handle : {_particleSystem, _finishEffect}) {
        if (Engine::ParticleEffect* effect = handle.Get()) {
            effect->Stop(true, true);
        }
    }
    SetLoopingEffects(false);
    if (Engine::TextLabel3D* label = _textMesh.Get()) {
        // Only the label is rounded, so 2.6 shows as "x3" while Mult() still returns 2.6.
        label->SetText("x" + std::to_string(std::lround(multiplier)));
    }
    if (Engine::MeshRenderer* top = _upperPlatformMeshRend.Get()) {
        // Built once and kept across later calls, which then only change the top colour. The
        // shader, texture and those colours that the shared material has are copied, so the rest
        // of the look stays the same; without a shared material a default shader kind is used.
        if (!_ownMaterial) {
            const std::shared_ptr<Engine::Material>& shared = top->SharedMaterial();
            _ownMaterial = std::make_shared<Engine::Material>(shared ? shared->Shader() : Engine::ShaderKind{});
            if (shared) {
                _ownMaterial->SetTexture(shared->Texture());
                for (std::string_view name : Engine::Material::ColorNames()) {
                    if (shared->HasColor(name)) {
                        _ownMaterial->SetColor(name, shared->GetColor(name));
                    }
                }
            }
            top->SetSharedMaterial(_ownMaterial);
        }
        _ownMaterial->SetColor(TopColor, color);
    }
}

void BonusPoint::PlayAnimation(float delay)
{
    // Every capture stays within std::function's inline buffer (this and a height), so a dip during the
    // walk allocates nothing. The platform only moves down and back: its x and z are read where it stands.
    const Engine::Handle<BonusPoint> self(this);
    // Three tweens follow one another in _tween: the wait, the way down and the way up. At normal
    // time scale, a delay of 1 and a duration of 0.2 put the lowest point at 1.2 seconds and the
    // return at 1.4. SetUnscaled is applied to the wait alone.
    _tween = Engine::Tweens::DelayedCall(delay, [this] {
                 // Read when the wait ends, so a platform placed elsewhere in the meantime dips
                 // from its new height. Both halves share this value and therefore end exactly
                 // where they began.
                 const float restY = GetTransform().Position().y;
                 // The callbacks use a plain `this`, so each tween is linked to a handle that
                 // tests false once the platform is gone.
                 const Engine::Handle<BonusPoint> me(this);
                 _tween = Engine::Tweens::To(0.0f, DipDepth, _animationDuration,
                                             [this, restY](float depth) { Dip(restY, depth); })
                              .SetLink([me] { return static_cast<bool>(me); })
                              .OnComplete([this, restY] {
                                  const Engine::Handle<BonusPoint> again(this);
                                  _tween = Engine::Tweens::To(DipDepth, 0.0f, _animationDuration,
                                                              [this, restY](float depth) { Dip(restY, depth); })
                                               .SetLink([again] { return static_cast<bool>(again); });
                              });
             })
                 .SetUnscaled()
                 .SetLink([self] { return static_cast<bool>(self); });
}

void BonusPoint::Dip(float restY, float depth)
{
    Engine::Vec3 position = GetTransform().Position();
    // Computed from the rest height and not from the current one, so steps do not add up: a rest
    // height of 2 at depth 0.3 gives 1.7 however often it runs.
    position.y = restY - depth;
    GetTransform().SetPosition(position);
}

void BonusPoint::PlayStepEffect()
{
    if (Engine::ParticleEffect* effect = _particleSystem.Get()) {
        effect->Play();
    }
}

void BonusPoint::ShowEffects(bool special)
{
    PlayStepEffect();
    if (special) {
        if (Engine::ParticleEffect* effect = _finishEffect.Get()) {
            effect->Play();
        }
    }
}

} // namespace Game
