#include "track/EnvironmentGenerator.h"

#include "core/pools/Pool.h"
#include "engine/content/FieldVisitor.h"
#include "racers/PlayerData.h"
#include "track/EnvironmentChunk.h"
#include "track/ThemeIndex.h"

namespace Game {

void EnvironmentGenerator::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_poolsEnv", _poolsEnv);
    v.Field("_additiveLength", _additiveLength);
}

void EnvironmentGenerator::Generate(float length)
{
    if (Nimbra::Pool* previous = _currentUsedPool.Get()) {
        previous->ReturnAll();
    }
    if (_poolsEnv.empty()) {
        return;
    }
    _currentUsedPool = _poolsEnv[ThemeIndex(PlayerData::Theme(), _poolsEnv.size())];
    Nimbra::Pool* pool = _currentUsedPool.Get();
    float z = GetTransform().Position().z;
    float covered = 0.0f;
    const float limit = _additiveLength + length;
    if (!pool || limit < 0.0f) {
        return;
    }
    do {
        EnvironmentChunk* chunk = pool->Get<EnvironmentChunk>();
        if (!chunk) {
            return;
        }
        const float d = chunk->Position_B().z - chunk->Position_A().z;
        // A chunk without length would never cover the strip.
        if (d <= 0.0f) {
            return;
        }
        Engine::Transform& t = chunk->GetTransform();
        const Engine::Vec3 at = t.Position();
        t.SetPosition({at.x, at.y, z});
        z += d;
        covered += d;
    } while (covered <= limit);
}

} // namespace Game
