#pragma once

#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"

#include <string>

namespace Engine {
class Image;
class ParticleEffect;
class SceneObject;
class Text;
} // namespace Engine

namespace Game {
struct RaceEvent;
}

namespace UI {

/// What the player sees happen in a race, from the race events: a break shakes the camera, flashes the
/// screen and bursts particles where the ring hit; a gem sparkles where it was and punches the step
/// slider; the finish bursts and shows a FINISH banner; each bonus platform reached shows its multiplier
/// on the banner. A break, a gem and the race's end also vibrate (when the player allows it). Every
/// effect runs in scaled time, so a pause holds it.
class UIRaceFeedback : public Engine::Component {
public:
    /// Content fields: _camera, _shakeAmount (units, about 0.25), _shakeDuration (seconds), _flash
    /// (a full-screen image), _flashAlpha, _flashDuration, _breakBurst, _gemSparkle, _finishBurst
    /// (particle effects placed where it happens), _gemPunch (an object punch-scaled on a gem),
    /// _banner (a text), _finishText, _bannerDuration.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    void OnRaceEvent(const Game::RaceEvent& event);
    void Shake();
    void Flash();
    void ShowBanner(const char* text);
    static void Burst(Engine::ParticleEffect* effect, Engine::Vec3 at);

    Engine::Handle<Engine::SceneObject> _camera;
    float _shakeAmount = 0.25f;
    float _shakeDuration = 0.35f;
    Engine::Handle<Engine::Image> _flash;
    float _flashAlpha = 0.55f;
    float _flashDuration = 0.3f;
    Engine::Handle<Engine::ParticleEffect> _breakBurst;
    Engine::Handle<Engine::ParticleEffect> _gemSparkle;
    Engine::Handle<Engine::ParticleEffect> _finishBurst;
    Engine::Handle<Engine::SceneObject> _gemPunch;
    Engine::Handle<Engine::Text> _banner;
    std::string _finishText = "FINISH";
    float _bannerDuration = 1.0f;

    /// The shake's share left (1 at a break, 0 at rest) and the offset it put on the camera last frame.
    float _shakeLeft = 0.0f;
    float _shakeTime = 0.0f;
    Engine::Vec3 _shakeOffset;
    Engine::TweenHandle _flashTween;
    Engine::TweenHandle _gemTween;
    Engine::TweenHandle _bannerTween;
};

} // namespace UI
