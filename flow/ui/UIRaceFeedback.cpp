/*
 * Turns race events into camera shake, a screen flash, particle bursts, a banner and haptics.
 * OnRaceEvent starts the effects; tweens then drive the flash, the gem punch and the banner, while
 * LateUpdate works out the shake frame by frame. Each tween kind has one handle, killed before a
 * new tween starts, so two never write to the same target. The tween callbacks capture handles and
 * look the target up on each call, skipping it when it is null.
 */
#include "flow/ui/UIRaceFeedback.h"

#include "core/haptics/CrossPlatformTaptic.h"
#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "flow/RaceEvents.h"

#include <cmath>
#include <cstdio>

namespace UI {

void UIRaceFeedback::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_camera", _camera);
    v.Field("_shakeAmount", _shakeAmount);
    v.Field("_shakeDuration", _shakeDuration);
    v.Field("_flash", _flash);
    v.Field("_flashAlpha", _flashAlpha);
    v.Field("_flashDuration", _flashDuration);
    v.Field("_breakBurst", _breakBurst);
    v.Field("_gemSparkle", _gemSparkle);
    v.Field("_finishBurst", _finishBurst);
    v.Field("_gemPunch", _gemPunch);
    v.Field("_banner", _banner);
    v.Field("_finishText", _finishText);
    v.Field("_bannerDuration", _bannerDuration);
}

void UIRaceFeedback::OnEnable() { Game::RaceEvents::OnEvent().Add(this, &UIRaceFeedback::OnRaceEvent); }

// This keeps new events out but does not kill tweens already running; OnDestroy does that.
void UIRaceFeedback::OnDisable() { Game::RaceEvents::OnEvent().Remove(this, &UIRaceFeedback::OnRaceEvent); }

void UIRaceFeedback::OnDestroy()
{
    _flashTween.Kill();
    _gemTween.Kill();
    _bannerTween.Kill();
}

void UIRaceFeedback::OnRaceEvent(const Game::RaceEvent& event)
{
    const bool player = event.racer == Game::PlayerType::Player;
    switch (event.kind) {
    case Game::RaceEventKind::Broke:
        // A break by any racer bursts, but the shake, the flash and the heavy tap are kept for the
        // human player's own.
        Burst(_breakBurst.Get(), event.position);
        if (player) {
            Shake();
            Flash();
            Nimbra::CrossPlatformTaptic::Impact(Nimbra::HapticImpact::Heavy);
        }
        break;
    case Game::RaceEventKind::GemTaken:
        if (player) {
            Burst(_gemSparkle.Get(), event.position);
            Nimbra::CrossPlatformTaptic::Impact(Nimbra::HapticImpact::Light);
            if (Engine::SceneObject* target = _gemPunch.Get()) {
                _gemTween.Kill();
                // A punch killed halfway can leave the object at an in-between size, so the scale
                // goes back to one before the next starts.
                target->GetTransform().SetLocalScale(Engine::Vec3::One);
                const Engine::Handle<Engine::SceneObject> handle(target);
                _gemTween = Engine::Tweens::Punch(0.35f, 2, 0.5f, [handle](float factor) {
                    if (Engine::SceneObject* punched = handle.Get()) {
                        // A factor of 1 gives a scale of 1.3, and a factor of 0 gives the normal
                        // size.
                        punched->GetTransform().SetLocalScale(Engine::Vec3::One * (1.0f + 0.3f * factor));
                    }
                });
            }
        }
        break;
    case Game::RaceEventKind::FinishCrossed:
        if (player) {
            Burst(_finishBurst.Get(), event.position);
            ShowBanner(_finishText.c_str());
        }
        break;
    case Game::RaceEventKind::BonusPlatformReached:
        if (player) {
            char text[24];
            // The %g format drops trailing zeros, so 2.0 reads x2 and 1.5 reads x1.5.
            std::snprintf(text, sizeof text, "x%g", static_cast<double>(event.value));
            ShowBanner(text);
        }
        break;
    case Game::RaceEventKind::RaceWon:
    case Game::RaceEventKind::RaceLost:
        Nimbra::CrossPlatformTaptic::Notification(event.kind == Game::RaceEventKind::RaceWon
                                                      ? Nimbra::HapticNotification::Success
                                                      : Nimbra::HapticNotification::Warning);
        // The end screen takes over.
        _bannerTween.Kill();
        // The text is cleared here by hand instead of being left to the completion callback of the
        // tween just killed.
        if (Engine::Text* banner = _banner.Get()) {
            banner->SetString({});
        }
        break;
    default:
        break;
    }
}

void UIRaceFeedback::Burst(Engine::ParticleEffect* effect, Engine::Vec3 at)
{
    if (effect) {
        effect->GetTransform().SetPosition(at);
        effect->Play();
    }
}

void UIRaceFeedback::Shake()
{
    // A new break may restart a shake that is still running. _shakeOffset is left as it is,
    // because LateUpdate still has to subtract the offset already on the camera.
    _shakeLeft = 1.0f;
    _shakeTime = 0.0f;
}

void UIRaceFeedback::LateUpdate()
{
    Engine::SceneObject* camera = _camera.Get();
    // At rest, with no share left and no offset on the camera, the position is not touched at all.
    if (!camera || (_shakeLeft <= 0.0f && _shakeOffset == Engine::Vec3{})) {
        return;
    }
    // Take last frame's offset off first: the camera's own follow moves it in between.
    Engine::Transform& t = camera->GetTransform();
    Engine::Vec3 p = t.Position() - _shakeOffset;
    _shakeOffset = {};
    const float dt = Engine::Time::DeltaTime();
    // A duration of zero or less ends the shake at once and keeps the division below from dividing
    // by zero.
    if (_shakeLeft > 0.0f && _shakeDuration > 0.0f) {
        _shakeTime += dt;
        // With the defaults of 0.35 seconds and 0.25 units, 0.175 seconds in leaves a share of
        // 0.5; squared, that gives an amount of 0.0625, a quarter of the full swing at half time.
        _shakeLeft = std::max(0.0f, 1.0f - _shakeTime / _shakeDuration);
        // Two incommensurate swings, fading out, read as a jolt rather than a wobble.
        const float amount = _shakeAmount * _shakeLeft * _shakeLeft;
        _shakeOffset = Engine::Vec3{std::sin(_shakeTime * 71.0f), std::sin(_shakeTime * 53.0f + 1.3f), 0.0f} * amount;
    } else {
        _shakeLeft = 0.0f;
    }
    t.SetPosition(p + _shakeOffset);
}

void UIRaceFeedback::Flash()
{
    Engine::Image* flash = _flash.Get();
    if (!flash) {
        return;
    }
    _flashTween.Kill();
    const Engine::Handle<Engine::Image> handle(flash);
    // Fades from _flashAlpha to fully clear. The colour is read back each time and only its alpha
    // replaced, so the image keeps its tint.
    _flashTween = Engine::Tweens::To(_flashAlpha, 0.0f, _flashDuration, [handle](float alpha) {
        if (Engine::Image* image = handle.Get()) {
            Engine::Rgba c = image->Color();
            c.a = alpha;
            image->SetColor(c);
        }
    });
}

void UIRaceFeedback::ShowBanner(const char* text)
{
    Engine::Text* banner = _banner.Get();
    if (!banner) {
        return;
    }
    banner->SetString(text);
    _bannerTween.Kill();
    const Engine::Handle<Engine::Text> handle(banner);
    const float duration = _bannerDuration;
    _bannerTween = Engine::Tweens::Punch(duration, 1, 0.3f, [handle](float factor) {
        if (Engine::Text* shown = handle.Get()) {
            shown->GetTransform().SetLocalScale(Engine::Vec3::One * (1.0f + 0.35f * factor));
        }
    });
    // The punch's length is also the banner's time on screen: its completion empties the text and
    // restores the normal scale.
    _bannerTween.OnComplete([handle] {
        if (Engine::Text* shown = handle.Get()) {
            shown->SetString({});
            shown->GetTransform().SetLocalScale(Engine::Vec3::One);
        }
    });
}

} // namespace UI
