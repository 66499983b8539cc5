#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Handle.h"
#include "engine/tween/TweenHandle.h"
#include "racers/PlayerBase.h"

#include <memory>

namespace Engine {
class Projector;
class SceneObject;
} // namespace Engine

namespace Game {

class BotPlayer;
class InputSettings;
class PlayerInput;

/// The racer the person controls. A vertical drag lengthens or shortens its step while the race runs;
/// the camera follows its Spirel along the track and the landing marker shows where the flipping end is
/// aimed. Its fate decides the level: a used-up checkpoint zone loses it, and at the end of its bonus
/// walk it earns the last platform's coins and wins when level with or ahead of the bot.
class Player : public PlayerBase {
public:
    Player();
    ~Player() override;

    CollectedItemsReceiver GetCollectedItemsReceiver() const override { return CollectedItemsReceiver::Player; }

    void ResetComponent() override;
    void Launch() override;
    void Respawn() override;
    void CollectGem() override;
    /// The zone is used up: the level is lost.
    void CurrentPlayerFail() override;
    /// The walk starts once; every finish contact stores BonusSection and tells every bonus-section
    /// tracker.
    void OpenBonusSection(Engine::SceneObject& other, SpirelRing& ring) override;
    /// Credits the last platform's coins, then Win when level with or ahead of the bot (or with no bot
    /// set), else Lose.
    void FinishBonusSection() override;

    /// A drag request of `value` units of step per second; acts only while the race runs.
    void ChangeSpirelStep(float value);
    /// Moves the camera's z toward `_cameraOffset` behind the Spirel's middle point; dt in seconds.
    void MoveCamera(float dt);
    /// Moves the landing marker's z toward where the flipping end is aimed; dt in seconds.
    void MoveProjector(float dt);

    /// Null before creation.
    PlayerInput* Input() const { return _playerInput.get(); }
    Engine::SceneObject* Camera() const { return _camera.Get(); }
    Engine::Projector* Projector() const { return _projector.Get(); }
    float CameraOffset() const { return _cameraOffset; }
    float RespawnDelay() const { return _respawnDelay; }

    /// After each gem: the current step's place between the minimum and the new maximum, 0 to 1.
    Engine::Event<float> OnMaxStepChanged;
    /// At each respawn: seconds until the Spirel steps again.
    Engine::Event<float> OnRespawn;

    /// Content fields: the racer's, then _inputSettings, _camera, _projector, _cameraOffset, _cameraSpeed,
    /// _projSpeed, _stepPlayerChangeDuration, _botPlayer.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Update() override;

    void KillCameraTweens();

    std::shared_ptr<InputSettings> _inputSettings;
    Engine::Handle<Engine::SceneObject> _camera;
    Engine::Handle<Engine::Projector> _projector;
    float _cameraOffset = 0.0f;
    float _cameraSpeed = 0.0f;
    float _projSpeed = 0.0f;
    float _stepPlayerChangeDuration = 0.1f;
    Engine::Handle<BotPlayer> _botPlayer;

private:
    std::unique_ptr<PlayerInput> _playerInput;
    /// The drag-driven step tween; the base's delayed step changes keep their own handle.
    Engine::TweenHandle _playerStepChangeTween;
    /// Where the running step glide ends.
    float _playerStepTarget = 0.0f;
};

} // namespace Game
