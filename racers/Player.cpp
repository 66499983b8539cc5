/*
 * Turns drag input into step changes for the human racer's Spirel, keeps a camera and a landing
 * marker moving with it, and settles the level's result. Input arrives through an event hooked up
 * in Awake and becomes a short tween on the shared Spirel settings, which the marker and the gem
 * slider value read back. Camera z is written by the per-frame follow, by the respawn glide and by
 * the reset, so camera tweens are killed before a new glide or a reset takes over. Most overrides
 * run the base racer's part first and then add the camera, marker, event or game state work.
 */
#include "racers/Player.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Time.h"
#include "engine/render/Projector.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"
#include "flow/GameManager.h"
#include "flow/IBonusSectionTracker.h"
#include "racers/BotPlayer.h"
#include "racers/InputSettings.h"
#include "racers/PlayerData.h"
#include "racers/PlayerInput.h"
#include "spirel/Spirel.h"
#include "spirel/SpirelSettings.h"

#include <algorithm>

namespace Game {

namespace {

// The marker waits above the stairs until the race starts.
const Engine::Vec3 MarkerRestPosition{0.0f, 10.0f, 0.0f};

// Without a manager this reads as MainMenu, so ChangeSpirelStep ignores drags.
GameState CurrentState()
{
    const GameManager* manager = GameManager::Instance();
    return manager ? manager->GameState() : GameState::MainMenu;
}

void EnterState(GameState state)
{
    if (GameManager* manager = GameManager::Instance()) {
        manager->SetGameState(state);
    }
}

// Moves `t` along z toward `targetZ` by the share `rate` × dt of the way, never past it.
void FollowZ(Engine::Transform& t, float targetZ, float rate, float dt)
{
    Engine::Vec3 p = t.Position();
    // The clamp keeps a long frame from overshooting: rate 5 at dt 0.02 covers a tenth of the gap,
    // while at dt 0.5 the raw share of 2.5 becomes 1 and lands exactly on the target.
    const float u = std::clamp(rate * dt, 0.0f, 1.0f);
    p.z += (targetZ - p.z) * u;
    t.SetPosition(p);
}

} // namespace

Player::Player()
{
    _playerType = Game::PlayerType::Player;
}

Player::~Player()
{
    Kill(_playerStepChangeTween);
    // The respawn glide is linked to the camera, not to this racer, so it would run on after the
    // racer is gone if it were not ended here.
    KillCameraTweens();
}

void Player::Fields(Engine::FieldVisitor& v)
{
    PlayerBase::Fields(v);
    v.Field("_inputSettings", _inputSettings);
    v.Field("_camera", _camera);
    v.Field("_projector", _projector);
    v.Field("_cameraOffset", _cameraOffset);
    v.Field("_cameraSpeed", _cameraSpeed);
    v.Field("_projSpeed", _projSpeed);
    v.Field("_stepPlayerChangeDuration", _stepPlayerChangeDuration);
    v.Field("_botPlayer", _botPlayer);
}

void Player::Awake()
{
    PlayerBase::Awake();
    _playerInput = std::make_unique<PlayerInput>(_inputSettings);
    _playerInput->OnHold.Add(this, &Player::ChangeSpirelStep);
}

void Player::KillCameraTweens()
{
    if (Engine::SceneObject* camera = _camera.Get()) {
        Engine::Tweens::KillTarget(camera);
    }
}

void Player::ChangeSpirelStep(float value)
{
    if (CurrentState() != GameState::Gameplay || !_spirelSettings) {
        return;
    }
    // The old glide is dropped before the current step is read, so a new request starts from where
    // the step stands now. With a step of 2, a value of 3 and dt 0.02 the new target is 2.06.
    Kill(_playerStepChangeTween);
    const float from = _spirelSettings->CurrentStep();
    const float target = from + Engine::Time::DeltaTime() * value;
    // A new tween every frame of a drag: the callbacks hold plain pointers so they fit in place. The
    // settings live as long as this racer, and the link ends the tween with it.
    Game::SpirelSettings* settings = _spirelSettings.get();
    const Engine::Handle<Player> self(this);
    _playerStepChangeTween = Engine::Tweens::To(from, target, _stepPlayerChangeDuration,
                                                [settings](float step) { settings->ChangeCurrentStep(step); });
    _playerStepChangeTween.SetLink([self] { return static_cast<bool>(self); });
}

void Player::Update()
{
    PlayerBase::Update();
    const float dt = Engine::Time::DeltaTime();
    // The follow pauses in every other Spirel state, while the marker below keeps tracking, since
    // a drag can still change the step.
    if (_spirel && _spirel->SpirelState() == SpirelState::Moving) {
        MoveCamera(dt);
    }
    MoveProjector(dt);
}

void Player::MoveCamera(float dt)
{
    Engine::SceneObject* camera = _camera.Get();
    if (!camera || !_spirel) {
        return;
    }
    FollowZ(camera->GetTransform(), _spirel->CurveMiddlePoint().z - _cameraOffset, _cameraSpeed, dt);
}

void Player::MoveProjector(float dt)
{
    Engine::Projector* projector = _projector.Get();
    if (!projector || !_spirel || !_spirelSettings) {
        return;
    }
    FollowZ(projector->GetTransform(), _spirel->EndPoint().z + _spirelSettings->CurrentStep(), _projSpeed, dt);
}

void Player::Launch()
{
    PlayerBase::Launch();
    if (Engine::Projector* projector = _projector.Get()) {
        projector->GetSceneObject().SetActive(true);
    }
}

void Player::ResetComponent()
{
    // Running tweens go first, otherwise a leftover one would overwrite the step, marker or camera
    // placed by this reset.
    Kill(_playerStepChangeTween);
    KillCameraTweens();
    if (Engine::Projector* projector = _projector.Get()) {
        Engine::Tweens::KillTarget(&projector->GetSceneObject());
        projector->GetTransform().SetLocalPosition(MarkerRestPosition);
        projector->GetSceneObject().SetActive(false);
    }
    PlayerBase::ResetComponent();
    Engine::SceneObject* camera = _camera.Get();
    if (camera && _spirel) {
        Engine::Transform& t = camera->GetTransform();
        Engine::Vec3 p = t.Position();
        // Set in one jump instead of through FollowZ, and after the base reset, so the middle
        // point read here is the one the race restarts with.
        p.z = _spirel->CurveMiddlePoint().z - _cameraOffset;
        t.SetPosition(p);
    }
}

void Player::Respawn()
{
    if (!_spirel) {
        PlayerBase::Respawn();
        return;
    }
    // Where the Spirel will be laid out again, read before the respawn moves its ends.
    const float targetZ = _spirel->StartPoint().z - 1.5f * _spirelSettings->MinStep();
    PlayerBase::Respawn();
    // Ends a glide left from an earlier respawn, so two tweens never pull the camera's z at once.
    KillCameraTweens();
    if (Engine::SceneObject* camera = _camera.Get()) {
        const Engine::Handle<Engine::SceneObject> cameraHandle(camera);
        Engine::Tweens::To(camera->GetTransform().Position().z, targetZ, _respawnDelay,
                           [cameraHandle](float z) {
                               // The camera is looked up again on each step because it can be
                               // destroyed during the glide; only z is replaced, so x and y keep
                               // whatever they hold by then.
                               if (Engine::SceneObject* c = cameraHandle.Get()) {
                                   Engine::Vec3 p = c->GetTransform().Position();
                                   p.z = z;
                                   c->GetTransform().SetPosition(p);
                               }
                           })
            .SetTarget(camera)
            .SetLink([cameraHandle] { return static_cast<bool>(cameraHandle); });
    }
    // Listeners get the same duration as the camera glide. The early return above raises nothing.
    OnRespawn.Raise(_respawnDelay);
}

void Player::CurrentPlayerFail()
{
    KillCameraTweens();
    RaceEvent lost;
    lost.kind = RaceEventKind::RaceLost;
    lost.position = Position();
    // Marks a loss by a used-up zone; the loss raised in FinishBonusSection leaves this flag at
    // its default.
    lost.lostByBreaks = true;
    RaceEvents::Raise(lost);
    EnterState(GameState::Lose);
}

void Player::CollectGem()
{
    PlayerBase::CollectGem();
    if (OnMaxStepChanged.Empty() || !_spirelSettings) {
        return;
    }
    const float min = _spirelSettings->MinStep();
    const float step = _spirelSettings->CurrentStep();
    // Read after the base call, so the maximum already counts this gem. With minimum 1 and step 2,
    // a maximum going from 4 to 5 moves the place from 0.33 to 0.25 although the step is
    // unchanged.
    const float range = _spirelSettings->CurrentMaxStep() - min;
    // A gem that leaves no range (no growth per gem, a maximum at the minimum) must not hand the slider
    // an infinity or a NaN: the step then stands at the bottom or the top of the empty range.
    const float place = range > 0.0f ? (step - min) / range : (step > min ? 1.0f : 0.0f);
    OnMaxStepChanged.Raise(place);
}

void Player::OpenBonusSection(Engine::SceneObject& other, SpirelRing& ring)
{
    PlayerBase::OpenBonusSection(other, ring);
    // Also on a repeated contact: the stored state is simply overwritten, which has no entry actions.
    EnterState(GameState::BonusSection);
    for (IBonusSectionTracker* tracker : GameManager::BorrowObjectsOfType<IBonusSectionTracker>()) {
        tracker->ActivateBonusSection();
    }
}

void Player::FinishBonusSection()
{
    PlayerBase::FinishBonusSection();
    if (PlayerData* data = PlayerData::Instance()) {
        // Credited before the winner is decided, so a lost race earns coins too; a walk that
        // reached no platform passes 0.
        data->AddFinishCoins(_lastBonusPoint ? _lastBonusPoint->Mult : 0.0f);
    }
    const BotPlayer* bot = _botPlayer.Get();
    // A tie on z counts as ahead, and so does a missing bot.
    const bool ahead = !bot || Position().z >= bot->Pos().z;
    RaceEvent end;
    end.kind = ahead ? RaceEventKind::RaceWon : RaceEventKind::RaceLost;
    end.position = Position();
    end.value = _lastBonusPoint ? _lastBonusPoint->Mult : 0.0f;
    end.count = _lastBonusPoint ? _lastBonusPoint->ID : 0;
    RaceEvents::Raise(end);
    EnterState(ahead ? GameState::Win : GameState::Lose);
}

} // namespace Game
