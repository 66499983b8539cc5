/*
 * Covers a level with scenery by taking chunks from the current theme's pool and placing each one
 * where the measured length of the last ended.
 */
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
    v.Field("_additiveLength", _additiveLength, Engine::FieldLimit{-1000, 1000});
}

void EnvironmentGenerator::Generate(float length)
{
    // Returned before a new pool is chosen: the theme may have changed, and the chunks still out
    // belong to the old pool.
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
    // However short the chunks, a strip takes no more than this many (each is a pooled copy).
    int laid = 0;
    const float limit = _additiveLength + length;
    if (!pool || limit < 0.0f) {
        return;
    }
    // Lays at least one chunk and stops once the covered length exceeds the limit. With a limit of
    // 100 and chunks of 30 the sums are 30, 60, 90 and 120, so four are laid; a sum exactly equal
    // to the limit still adds another.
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
    } while (covered <= limit && ++laid < MaxChunksPerStrip);
}

} // namespace Game
