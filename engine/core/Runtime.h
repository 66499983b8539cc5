#pragma once

#include "engine/core/FrameSubsystem.h"
#include "engine/scene/World.h"
#include "engine/tween/TweenManager.h"

#include <memory>
#include <vector>

namespace Engine {

class AudioSystem;
class PhysicsWorld;
class SceneLoader;

/// The frame loop and everything it drives: the world, tweens, scene loads and the platform subsystems.
/// One runtime exists at a time; the app owns it, and so does each test that needs frames.
///
/// One frame: time; input; the physics loop (per accrued 0.02 s: FixedUpdate, routines waiting for a
/// step, the step, its contact events); Start then Update; routines waiting for a frame or for seconds;
/// tweens; LateUpdate; render; routines waiting for the end of the frame; deferred destruction.
class Runtime {
public:
    Runtime();
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& Current();
    static bool Exists();

    World& GetWorld() { return *_world; }
    TweenManager& Tweens() { return *_tweens; }
    SceneLoader& Scenes() { return *_scenes; }
    PhysicsWorld& Physics() { return *_physics; }
    /// Sound playback; on the null back-end until asked for another (AudioSystem::UseSdl).
    AudioSystem& Audio() { return *_audio; }

    /// The subsystem takes part in every frame from now on, after those added before it.
    void AddSubsystem(FrameSubsystem& subsystem);
    void RemoveSubsystem(FrameSubsystem& subsystem);

    /// Runs one frame that lasted `realDelta` seconds.
    void Tick(float realDelta);
    /// Headless play: `frames` frames of a fixed 1/60 s.
    void RunHeadless(int frames);
    static constexpr float HeadlessDelta = 1.0f / 60.0f;

    /// Asks the app's loop to end after this frame.
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return _quitRequested; }
    int ExitCode() const { return _exitCode; }

private:
    std::unique_ptr<World> _world;
    std::unique_ptr<TweenManager> _tweens;
    std::unique_ptr<SceneLoader> _scenes;
    std::unique_ptr<PhysicsWorld> _physics;
    std::unique_ptr<AudioSystem> _audio;
    std::vector<FrameSubsystem*> _subsystems;
    double _fixedAccumulator = 0.0;
    bool _quitRequested = false;
    int _exitCode = 0;
};

} // namespace Engine
