#pragma once

#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace Engine {

class Material;

/// One live billboard of a particle effect, in world space.
struct Particle {
    Vec3 position;
    /// Metres per second.
    Vec3 velocity;
    /// Seconds since it was emitted, and how long it lives.
    float age = 0.0f;
    float lifetime = 1.0f;
    /// Edge of its square, metres, and its colour: both blend from start to end over its life.
    float size = 0.0f;
    Rgba color;
};

/// What a particle effect emits and how its particles move. Public: tune it from code as freely as
/// from content; a bigger maxParticles takes effect at the next Play.
struct ParticleSettings {
    /// Starts over when the duration runs out, instead of stopping.
    bool loop = false;
    /// Seconds of emission per cycle, usually 1 to 5.
    float duration = 1.0f;
    /// Particles per second while emitting.
    float rate = 10.0f;
    /// Particles emitted at once when it starts playing.
    int burst = 0;
    /// Seconds each particle lives.
    float lifetime = 1.0f;
    /// Metres per second along the emission direction.
    float startSpeed = 1.0f;
    /// Metres, at birth and at death.
    float startSize = 0.1f;
    float endSize = 0.1f;
    /// Downward acceleration in metres per second squared: 9.81 falls like a stone, 0 floats.
    float gravity = 0.0f;
    Rgba startColor = Rgba::White;
    Rgba endColor = Rgba::White;
    /// Degrees between a particle's direction and the object's up axis at most: 0 is a thin jet, 90 a
    /// half sphere, 180 every direction.
    float spread = 30.0f;
    /// Live particles at most; emission waits while it is full.
    int maxParticles = 100;
};

/// CPU billboard particles, simulated in LateUpdate with scaled time and drawn by the renderer as
/// camera-facing quads with the effect's material. Particles are emitted from the object's position
/// into world space (moving the object later leaves them behind), directions drawn from the shared
/// random source, into a buffer sized at Play: no allocation per frame.
///
/// Child effects, those on descendant objects, play, stop and clear with this one unless asked not to.
/// Disabling an effect (or deactivating its object) stops and clears it.
class ParticleEffect : public Component {
public:
    /// The most particles one effect keeps alive, or emits per second or per burst.
    static constexpr int MaxParticles = 10000;

    ParticleEffect();
    ~ParticleEffect() override;

    /// Starts emitting a new cycle (with its burst), unless already emitting. Particles still alive
    /// from before stay. Does nothing on an effect that is not active and enabled.
    void Play(bool withChildren = true);
    /// Stops emitting. Without `clear`, live particles finish their lives; with it they vanish now.
    void Stop(bool clear = false, bool withChildren = true);
    /// Removes every live particle; emission goes on if it was on.
    void Clear(bool withChildren = true);
    /// Emitting, or some particle still alive (here or in a child effect).
    bool IsPlaying(bool withChildren = true) const;
    bool IsEmitting() const { return _emitting; }

    bool Loop() const { return _settings.loop; }
    void SetLoop(bool loop) { _settings.loop = loop; }
    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }

    const std::shared_ptr<Material>& GetMaterial() const { return _material; }
    void SetMaterial(std::shared_ptr<Material> material) { _material = std::move(material); }

    /// The live particles, in no particular order.
    std::span<const Particle> Particles() const { return _particles; }

    /// Content fields: the ParticleSettings fields by their names (loop, duration, rate, burst, lifetime,
    /// startSpeed, startSize, endSize, gravity, startColor, endColor, spread, maxParticles) and material.
    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void PlaySelf();
    void StopSelf(bool clear);
    /// Ages, moves and retires the live particles, then emits what `deltaTime` of emission owes.
    void Simulate(float deltaTime);
    void Emit(int count);
    bool AliveSelf() const { return _emitting || !_particles.empty(); }

    ParticleSettings _settings;
    std::shared_ptr<Material> _material;
    std::vector<Particle> _particles;
    /// Live particles at most, fixed at Play (the buffer is reserved to it).
    std::size_t _capacity = 0;
    bool _emitting = false;
    /// Seconds into the current cycle.
    float _elapsed = 0.0f;
    /// Fractional particles the rate has accrued but not yet emitted.
    float _owed = 0.0f;
};

} // namespace Engine
