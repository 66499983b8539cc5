#include "engine/render/ParticleEffect.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/math/MathUtil.h"
#include "engine/render/Material.h"
#include "engine/render/RenderList.h"
#include "engine/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {
namespace {

/// Calls `f` for every particle effect below `object`, depth first, without building a list.
template <class F>
void ForEachChildEffect(const SceneObject& object, F&& f)
{
    const Transform& transform = object.GetTransform();
    for (std::size_t i = 0; i < transform.ChildCount(); ++i) {
        const SceneObject& child = transform.GetChild(i).GetSceneObject();
        for (const auto& component : child.Components()) {
            if (auto* effect = dynamic_cast<ParticleEffect*>(component.get())) {
                f(*effect);
            }
        }
        ForEachChildEffect(child, f);
    }
}

/// Particle buffers of effects that are gone, handed to effects that play for the first time. Rings
/// and gems are made afresh from templates at every respawn and level part, so without this each new
/// effect's first Play would allocate its buffer. Main thread only, like the world. Never destroyed:
/// effects owned by statics may give their buffers back during exit.
class RecycledBuffers {
public:
    static RecycledBuffers& Shared()
    {
        static auto* shared = new RecycledBuffers();
        return *shared;
    }

    void Give(std::vector<Particle>&& buffer)
    {
        if (buffer.capacity() == 0 || _buffers.size() >= MaxKept) {
            return;
        }
        buffer.clear();
        _buffers.push_back(std::move(buffer));
    }

    /// The most recently given buffer holding at least `capacity` particles, empty; none when no
    /// kept buffer is big enough.
    std::optional<std::vector<Particle>> Take(std::size_t capacity)
    {
        for (std::size_t i = _buffers.size(); i-- > 0;) {
            if (_buffers[i].capacity() >= capacity) {
                std::vector<Particle> buffer = std::move(_buffers[i]);
                _buffers.erase(_buffers.begin() + static_cast<std::ptrdiff_t>(i));
                return buffer;
            }
        }
        return std::nullopt;
    }

private:
    // Enough for every ring of both racers and a level's gems; a bound, so a burst of destroyed
    // effects cannot pin memory for the rest of the run.
    static constexpr std::size_t MaxKept = 256;

    RecycledBuffers() { _buffers.reserve(MaxKept); }

    std::vector<std::vector<Particle>> _buffers;
};

} // namespace

ParticleEffect::ParticleEffect() = default;

ParticleEffect::~ParticleEffect() { RecycledBuffers::Shared().Give(std::move(_particles)); }

void ParticleEffect::Fields(FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("loop", _settings.loop);
    // Bounds of what a phone draws in a frame: each live particle is a quad every frame.
    v.Field("duration", _settings.duration, FieldLimit{0, 3600});
    v.Field("rate", _settings.rate, FieldLimit{0, MaxParticles});
    v.Field("burst", _settings.burst, FieldLimit{0, MaxParticles});
    v.Field("lifetime", _settings.lifetime, FieldLimit{0, 60});
    v.Field("startSpeed", _settings.startSpeed);
    v.Field("startSize", _settings.startSize);
    v.Field("endSize", _settings.endSize);
    v.Field("gravity", _settings.gravity);
    v.Field("startColor", _settings.startColor);
    v.Field("endColor", _settings.endColor);
    v.Field("spread", _settings.spread);
    v.Field("maxParticles", _settings.maxParticles, FieldLimit{0, MaxParticles});
    v.Field("material", _material);
}

void ParticleEffect::Play(bool withChildren)
{
    PlaySelf();
    if (withChildren) {
        ForEachChildEffect(GetSceneObject(), [](ParticleEffect& child) { child.PlaySelf(); });
    }
}

void ParticleEffect::Stop(bool clear, bool withChildren)
{
    StopSelf(clear);
    if (withChildren) {
        ForEachChildEffect(GetSceneObject(), [clear](ParticleEffect& child) { child.StopSelf(clear); });
    }
}

void ParticleEffect::Clear(bool withChildren)
{
    _particles.clear();
    if (withChildren) {
        ForEachChildEffect(GetSceneObject(), [](ParticleEffect& child) { child._particles.clear(); });
    }
}

bool ParticleEffect::IsPlaying(bool withChildren) const
{
    bool playing = AliveSelf();
    if (withChildren && !playing) {
        ForEachChildEffect(GetSceneObject(), [&playing](const ParticleEffect& child) { playing |= child.AliveSelf(); });
    }
    return playing;
}

void ParticleEffect::PlaySelf()
{
    if (!IsActiveAndEnabled() || _emitting) {
        return;
    }
    // The one place the buffer may grow, so frames never allocate.
    _capacity = static_cast<std::size_t>(std::max(_settings.maxParticles, 0));
    if (_particles.capacity() < _capacity) {
        if (auto recycled = RecycledBuffers::Shared().Take(_capacity)) {
            recycled->assign(_particles.begin(), _particles.end()); // the live ones stay
            RecycledBuffers::Shared().Give(std::exchange(_particles, std::move(*recycled)));
        }
    }
    _particles.reserve(_capacity);
    _emitting = true;
    _elapsed = 0.0f;
    _owed = 0.0f;
    Emit(_settings.burst);
}

void ParticleEffect::StopSelf(bool clear)
{
    _emitting = false;
    if (clear) {
        _particles.clear();
    }
}

void ParticleEffect::OnEnable() { RenderList<ParticleEffect>::Add(*this); }

void ParticleEffect::OnDisable()
{
    StopSelf(true);
    RenderList<ParticleEffect>::Remove(*this);
}

void ParticleEffect::LateUpdate() { Simulate(Time::DeltaTime()); }

void ParticleEffect::Simulate(float deltaTime)
{
    const Vec3 fall = Vec3::Down * (_settings.gravity * deltaTime);
    for (std::size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.age += deltaTime;
        if (p.age >= p.lifetime) {
            p = _particles.back();
            _particles.pop_back();
            continue;
        }
        p.velocity += fall;
        p.position += p.velocity * deltaTime;
        const float life = p.age / p.lifetime;
        p.size = Lerp(_settings.startSize, _settings.endSize, life);
        p.color = Lerp(_settings.startColor, _settings.endColor, life);
        ++i;
    }

    if (!_emitting) {
        return;
    }
    // A cycle that ends inside this frame owes only the part of the frame before its end.
    const float emitting = _settings.loop ? deltaTime : std::clamp(_settings.duration - _elapsed, 0.0f, deltaTime);
    _elapsed += deltaTime;
    _owed += std::max(_settings.rate, 0.0f) * emitting;
    const int count = static_cast<int>(_owed);
    _owed -= static_cast<float>(count);
    Emit(count);
    if (_elapsed >= _settings.duration) {
        if (!_settings.loop) {
            _emitting = false;
        } else {
            _elapsed = _settings.duration > 0.0f ? std::fmod(_elapsed, _settings.duration) : 0.0f;
        }
    }
}

void ParticleEffect::Emit(int count)
{
    const std::size_t room = _capacity > _particles.size() ? _capacity - _particles.size() : 0;
    const std::size_t n = std::min(static_cast<std::size_t>(std::max(count, 0)), room);
    if (n == 0) {
        return;
    }
    const Transform& transform = GetTransform();
    const Vec3 origin = transform.Position();
    const Quat rotation = transform.Rotation();
    const float cosSpread = std::cos(Clamp(_settings.spread, 0.0f, 180.0f) * Deg2Rad);
    for (std::size_t i = 0; i < n; ++i) {
        // Cosine uniform between 1 and cos(spread) spreads directions evenly over the cap's area.
        const float cosTheta = Lerp(1.0f, cosSpread, Random::Value());
        const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
        const float around = Random::Range(0.0f, 2.0f * Pi);
        const Vec3 direction = rotation * Vec3{sinTheta * std::cos(around), cosTheta, sinTheta * std::sin(around)};
        Particle p;
        p.position = origin;
        p.velocity = direction * _settings.startSpeed;
        p.lifetime = _settings.lifetime;
        p.size = _settings.startSize;
        p.color = _settings.startColor;
        _particles.push_back(p);
    }
}

} // namespace Engine
