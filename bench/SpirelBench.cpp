// The Spirel's rings, laid once per physics step: the layout of 31 rings (the longest step of the
// construction values, 6 units at 5 rings per unit, plus one) along the Bezier curve, and the laying of
// the pooled ring objects on it, with and without the physics step that follows. Counts heap
// allocations per step in steady state, C++ and Bullet's own allocator alike.

#include "bench/support/AllocationCounter.h"
#include "core/RegisterNimbraTypes.h"
#include "core/pools/Pool.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Resources.h"
#include "engine/core/RegisterEngineTypes.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "flow/RegisterGameTypes.h"
#include "spirel/SpirelAnimation.h"
#include "spirel/SpirelMovement.h"

#include <benchmark/benchmark.h>

#include <memory>


namespace {

using Engine::Vec3;

constexpr int Points = 30;         // 31 rings
constexpr float Step = 6.0f;
constexpr float Height = Points * 0.15f;
constexpr float Advance = 0.0357f;  // the shipped flip speed per frame
constexpr float FixedStep = 0.02f;

/// One Spirel's rings in an otherwise empty world, flipping over and over on the same step.
class Rings {
public:
    Rings()
    {
        Engine::RegisterEngineTypes();
        Nimbra::RegisterTypes();
        Game::RegisterTypes();
        _runtime = std::make_unique<Engine::Runtime>();
        _pool = &Nimbra::Pool::Create(Engine::Resources::Load<Engine::ObjectTemplate>("spirel/Ring"), Points + 1, "Rings");
        _animation = std::make_unique<Game::SpirelAnimation>(*_pool, Engine::Rgba::White);
    }

    /// Lays the rings for the next physics step of the flip; `upTo` keeps the flip parameter below it.
    void Lay(float upTo)
    {
        // The flip advances once per 1/60 s frame; a physics step lasts 0.02 s.
        _time += Advance * 60.0f * FixedStep;
        if (_time > upTo) {
            _time = 0.0f;
        }
        const Vec3 target = _p4 + Vec3{0, 0, Step};
        const Vec3 moved = Game::SpirelMovement::SampleParabola(_p1, target, 1.8f * Height, _time);
        _animation->UpdatePoints(Game::PlayerType::Player, Points, 1.0f, Height, _time, _p1, _p4, moved, target);
    }
    /// What a respawn does to the rings: every one of them destroyed.
    void RemoveAll() { _pool->RemoveAll(); }
    /// The end of a frame: destroyed rings leave the world.
    void EndFrame() { _runtime->Tick(0.0f); }
    void PhysicsStep()
    {
        Engine::PhysicsWorld& physics = _runtime->Physics();
        physics.StepPhysics(FixedStep);
        physics.DispatchContacts();
    }

private:
    std::unique_ptr<Engine::Runtime> _runtime;
    Nimbra::Pool* _pool = nullptr;
    std::unique_ptr<Game::SpirelAnimation> _animation;
    Vec3 _p1{0, 0, 0};
    Vec3 _p4{0, -1.2f, Step};
    float _time = 0.0f;
};

template <class OneStep>
void Run(benchmark::State& state, OneStep oneStep)
{
    // Two whole flips first: the pool has handed out its rings and every collider is in the world.
    for (int i = 0; i < 120; ++i) {
        oneStep();
    }
    const std::size_t before = Bench::Allocations();
    for (auto _ : state) {
        oneStep();
    }
    state.counters["allocs/step"] =
        benchmark::Counter(static_cast<double>(Bench::Allocations() - before) / static_cast<double>(state.iterations()));
}

// The layout and the laying alone, in the first half of the flip (ring 0's landing trigger stays off).
void LayoutAndLaying31(benchmark::State& state)
{
    Rings rings;
    Run(state, [&] { rings.Lay(0.55f); });
}

// A whole physics step of a flipping Spirel: layout, laying, and the step that moves the kinematic
// rings, with ring 0's landing trigger going live at 0.6 and off again at the next flip.
void LayoutLayingAndPhysicsStep31(benchmark::State& state)
{
    Rings rings;
    Run(state, [&] {
        rings.Lay(1.02f);
        rings.PhysicsStep();
    });
}

// A respawn's worth of rings: the pool removes every ring, and the next layout instantiates 31 afresh
// from the ring template and lays them (the cost of the frame a Spirel is laid out again).
void RespawnRings31(benchmark::State& state)
{
    Rings rings;
    for (int i = 0; i < 120; ++i) {
        rings.Lay(1.02f);
        rings.PhysicsStep();
    }
    std::size_t allocations = 0;
    for (auto _ : state) {
        const std::size_t before = Bench::Allocations();
        rings.RemoveAll();
        rings.Lay(0.55f);
        rings.PhysicsStep();
        allocations += Bench::Allocations() - before;
        state.PauseTiming();
        rings.EndFrame();
        state.ResumeTiming();
    }
    state.counters["allocs/respawn"] =
        benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

BENCHMARK(LayoutAndLaying31)->Unit(benchmark::kMicrosecond);
BENCHMARK(RespawnRings31)->Unit(benchmark::kMicrosecond);
BENCHMARK(LayoutLayingAndPhysicsStep31)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
