#include "track/BonusPoint.h"

#include "engine/content/FieldVisitor.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/TextLabel3D.h"
#include "engine/tween/Tweens.h"

#include <cmath>
#include <string>

namespace Game {

namespace {
constexpr float DipDepth = 0.3f;
constexpr const char* TopColor = "_Color";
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

void BonusPoint::Initialize(float multiplier, Engine::Rgba color)
{
    _tween.Kill();
    _mult = multiplier;
    for (const auto& handle : {_particleSystem, _finishEffect}) {
        if (Engine::ParticleEffect* effect = handle.Get()) {
            effect->Stop(true, true);
        }
    }
    SetLoopingEffects(false);
    if (Engine::TextLabel3D* label = _textMesh.Get()) {
        label->SetText("x" + std::to_string(std::lround(multiplier)));
    }
    if (Engine::MeshRenderer* top = _upperPlatformMeshRend.Get()) {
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
    const Engine::Handle<BonusPoint> self(this);
    auto alive = [self] { return static_cast<bool>(self); };
    _tween = Engine::Tweens::DelayedCall(delay, [this, alive] {
                 const Engine::Vec3 start = GetTransform().Position();
                 auto place = [this, start](float depth) {
                     GetTransform().SetPosition(start - Engine::Vec3{0.0f, depth, 0.0f});
                 };
                 _tween = Engine::Tweens::To(0.0f, DipDepth, _animationDuration, place)
                              .SetLink(alive)
                              .OnComplete([this, alive, place] {
                                  _tween = Engine::Tweens::To(DipDepth, 0.0f, _animationDuration, place)
                                               .SetLink(alive);
                              });
             })
                 .SetUnscaled()
                 .SetLink(alive);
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
