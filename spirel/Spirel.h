#pragma once

#include "engine/math/LayerSet.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "flow/PlayerType.h"
#include "spirel/SpirelRing.h"
#include "spirel/SpirelState.h"

#include <functional>
#include <memory>
#include <optional>

namespace Engine {
class Component;
}

namespace Nimbra {
class Pool;
}

namespace Game {

class SpirelAnimation;
class SpirelMovement;
class SpirelSettings;

/// The spring toy as a racer sees it: sequences the movement of its two ends and the laying of its
/// rings, keeps its state and passes the rings' contact reports on. It decides nothing about the race.
/// One plain object per racer, owned by the racer component.
///
/// In every operation `forward` and `up` are the racer's current axes, `layerMask` the layers it may
/// stand on, `host` (or `playerBase`) the racer component hosting the flip routine, and
/// `deltaTimeMoving` the physics step length (seconds, 0.02).
class Spirel {
public:
    Spirel(std::shared_ptr<SpirelSettings> settings, Engine::Rgba color);
    ~Spirel();
    Spirel(const Spirel&) = delete;
    Spirel& operator=(const Spirel&) = delete;

    /// Ring reports, handed to the rings once, when the first ResetComponent creates the animation;
    /// changing them later has no effect on the rings.
    SpirelRingCallback OnRingTrigger;
    SpirelRingCallback OnRingCollision;
    SpirelRingCallback OnRingDeath;
    SpirelRingCallback OnRingFinish;
    SpirelRingSignal OnRingSlowDown;

    PlayerType ParentType() const { return _parentType; }
    Game::SpirelState SpirelState() const { return _spirelState; }
    /// The flipping end.
    Engine::Vec3 MovedPoint() const;
    /// The flip target: the front end moved one current step along +z.
    Engine::Vec3 TargetPoint() const;
    /// The middle of the ring curve: the Spirel's position for camera, progress and bot.
    Engine::Vec3 CurveMiddlePoint() const;
    /// The rear end.
    Engine::Vec3 StartPoint() const;
    /// The front end.
    Engine::Vec3 EndPoint() const;

    const std::shared_ptr<SpirelSettings>& Settings() const { return _spirelSettings; }
    /// Null until the first ResetComponent.
    SpirelMovement* Movement() const { return _spirelMovement.get(); }
    SpirelAnimation* Animation() const { return _spirelAnimation.get(); }

    /// Lays a fresh Spirel out from `localPosition` to one step ahead along +z, standing (Fixed); the
    /// rings are not re-laid until Launch. The first call fixes the ring pool, colour and callbacks.
    void ResetComponent(Engine::Vec3 localPosition, Engine::Vec3 forward, Engine::Vec3 up, Engine::Component& host,
                        Nimbra::Pool& ringsPool, PlayerType spirelParentType, Engine::LayerSet layerMask);
    /// Starts stepping from the rear end ResetComponent placed; the step-finished callback becomes
    /// `callback` and is not called here.
    void Launch(float deltaTimeMoving, Engine::Vec3 forward, Engine::Vec3 up, Engine::LayerSet layerMask,
                Engine::Component& playerBase, std::function<void()> callback = {});
    /// Begins a step: with `moveNext` the end that just landed becomes the new front end, else the
    /// failed step is retaken from the same rear end. Calls the step-finished callback once the flip
    /// has started; with `playEffects` every ring's effect plays.
    void UpdateMovement(bool playEffects, bool moveNext, float deltaTimeMoving, Engine::Vec3 forward, Engine::Vec3 up,
                        Engine::LayerSet layerMask, Engine::Component& playerBase);
    /// Lays the rings for the current flip; once per physics step. The axes are not used.
    void Update(Engine::Vec3 forward, Engine::Vec3 up);
    /// Labels the Spirel `spirelState`; Destroyed also stops laying the rings and collapses them on their
    /// joints. With `stopMovement` the flip routine stops.
    void Stop(Engine::Component& host, bool stopMovement, Game::SpirelState spirelState);
    /// After a collapse: the old rings go, the flipping end is back on the rear end of the failed step,
    /// and fresh rings are laid for a step of `step`. The state stays until UpdateMovement.
    void Respawn(Engine::Vec3 forward, Engine::Vec3 up, Engine::Component& playerBase, Engine::LayerSet layerMask,
                 float step);
    void ChangeStep(float value);
    /// Empty clears it.
    void ChangeStepFinishedCallback(std::function<void()> callback);
    /// Sets the current maximum step and plays the rings' effects.
    void IncreaseMaxStep(float val);
    /// Sets the current maximum step.
    void DecreaseMaxStep(float val);

    /// The first hit of a ray from `start` along `direction`, at most `maxDist` away; nothing without a hit.
    static std::optional<Engine::Vec3> CastRay(Engine::Vec3 start, float maxDist, Engine::LayerSet layerMask,
                                               Engine::Vec3 direction);
    /// The same with a sphere of `radius`; the point is on the surface hit.
    static std::optional<Engine::Vec3> CastSphere(Engine::Vec3 start, float maxDist, Engine::LayerSet layerMask,
                                                  Engine::Vec3 direction, float radius);

private:
    void Initialize(Engine::Vec3 localPosition, Engine::Vec3 forward, Engine::Vec3 up, Engine::Component& host,
                    Nimbra::Pool& ringsPool, PlayerType spirelParentType, Engine::LayerSet layerMask);
    void StartMoving(bool updateNextPos, float deltaTimeMoving, Engine::Vec3 forward, Engine::Vec3 up,
                     Engine::LayerSet layerMask, Engine::Component& playerBase);
    void LayRings();

    std::shared_ptr<SpirelSettings> _spirelSettings;
    Game::SpirelState _spirelState = Game::SpirelState::Fixed;
    std::unique_ptr<SpirelMovement> _spirelMovement;
    std::unique_ptr<SpirelAnimation> _spirelAnimation;
    PlayerType _parentType = PlayerType::Player;
    std::function<void()> _callback;
    Engine::Rgba _color;
};

} // namespace Game
