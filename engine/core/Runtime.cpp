/*
 * Owns the world and its services and drives them one frame at a time. A tick reads input and
 * advances loads, runs as many fixed steps as scaled time has earned, then does the per-frame
 * updates, rendering and destruction. Subsystems join through a list of plain pointers, and each
 * phase walks that list in order of addition.
 */
#include "engine/core/Runtime.h"

#include "engine/audio/AudioSystem.h"
#include "engine/content/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>

namespace Engine {
namespace {
Runtime* g_runtime = nullptr;
}

Runtime::Runtime()
{
    assert(!g_runtime && "one runtime at a time");
    Time::Reset();
    _world = std::make_unique<World>();
    _physics = std::make_unique<PhysicsWorld>();
    AddSubsystem(*_physics);
    _audio = std::make_unique<AudioSystem>();
    AddSubsystem(*_audio);
    _tweens = std::make_unique<TweenManager>();
    _scenes = std::make_unique<SceneLoader>(*_world);
    // Set last, and cleared last in the destructor, so Current() still works for objects that are
    // being torn down.
    g_runtime = this;
}

Runtime::~Runtime()
{
    // The loader was built on a reference to the world, so it goes before the world does.
    _scenes.reset();
    RemoveSubsystem(*_physics);
    _physics.reset();
    RemoveSubsystem(*_audio);
    _world.reset();
    // After the world, so sources leaving it still find the audio system.
    _audio.reset();
    _tweens.reset();
    Time::Reset();
    g_runtime = nullptr;
}

Runtime& Runtime::Current()
{
    assert(g_runtime && "no runtime exists");
    return *g_runtime;
}

bool Runtime::Exists() { return g_runtime != nullptr; }

// Keeps the address without owning it, so the subsystem must be removed before it dies. Adding one
// twice has no effect. Tick iterates this list, so hooks must not change it.
void Runtime::AddSubsystem(FrameSubsystem& subsystem)
{
    if (std::find(_subsystems.begin(), _subsystems.end(), &subsystem) == _subsystems.end()) {
        _subsystems.push_back(&subsystem);
    }
}

void Runtime::RemoveSubsystem(FrameSubsystem& subsystem) { std::erase(_subsystems, &subsystem); }

void Runtime::Tick(float realDelta)
{
    World& world = *_world;

    Time::BeginFrame(realDelta);

    for (FrameSubsystem* s : _subsystems) {
        s->ReadInput();
    }
    _scenes->AdvanceLoads();

    // Steps follow scaled time, so a time scale of 0 stops physics too. The small tolerance keeps
    // 1/60 s frames from drifting a step late through rounding.
    _fixedAccumulator += Time::DeltaTime();
    constexpr double tolerance = 1e-6;
    // With 2.5 steps accumulated, two run and half a step carries over to the next frame.
    while (_fixedAccumulator + tolerance >= Time::FixedStep) {
        _fixedAccumulator -= Time::FixedStep;
        Time::BeginFixedStep();
        world.RunFixedUpdate();
        world.Routines().ResumeFixedStep();
        for (FrameSubsystem* s : _subsystems) {
            s->StepPhysics(Time::FixedStep);
        }
        // A second pass, so contact handlers run only after every subsystem has finished the step.
        for (FrameSubsystem* s : _subsystems) {
            s->DispatchContacts();
        }
        Time::EndFixedStep();
    }

    world.RunStarts();
    world.RunUpdate();
    world.Routines().ResumeFrame();
    _tweens->Advance(Time::DeltaTime(), Time::UnscaledDeltaTime());
    world.RunLateUpdate();
    for (FrameSubsystem* s : _subsystems) {
        s->Render();
    }
    world.Routines().ResumeEndOfFrame();
    world.RunDeferredDestroys();
    world.ReleaseDestroyed();
}

void Runtime::RunHeadless(int frames)
{
    // The flag is checked between frames, so a frame that requests quitting still runs to its end.
    for (int i = 0; i < frames && !_quitRequested; ++i) {
        Tick(HeadlessDelta);
    }
}

void Runtime::RequestQuit(int exitCode)
{
    _quitRequested = true;
    _exitCode = exitCode;
}

} // namespace Engine
