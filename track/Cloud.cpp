/*
 * Shows one random shape from a list on each enable, after the base class has applied its random
 * rotation and scale.
 */
#include "track/Cloud.h"

#include "engine/content/FieldVisitor.h"
#include "engine/core/Random.h"

namespace Game {

void Cloud::Fields(Engine::FieldVisitor& v)
{
    EnvChunkPart::Fields(v);
    v.Field("_clouds", _clouds);
}

void Cloud::OnEnable()
{
    EnvChunkPart::OnEnable();
    // Every shape goes off first, so the one shown last time does not stay visible beside the new
    // pick.
    for (const auto& handle : _clouds) {
        if (Engine::SceneObject* shape = handle.Get()) {
            shape->SetActive(false);
        }
    }
    if (_clouds.empty()) {
        return;
    }
    const int pick = Engine::Random::Range(0, static_cast<int>(_clouds.size()));
    if (Engine::SceneObject* shape = _clouds[static_cast<std::size_t>(pick)].Get()) {
        shape->SetActive(true);
    }
}

} // namespace Game
