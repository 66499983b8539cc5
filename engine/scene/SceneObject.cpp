/*
 * Forwards creation, activation and attachment to the current World, which keeps the lists and
 * runs the hooks; only the layer is checked and stored here.
 */
#include "engine/scene/SceneObject.h"

#include "engine/log/Log.h"
#include "engine/scene/World.h"

namespace Engine {

SceneObject::SceneObject(std::string name) : _name(std::move(name)), _transform(*this) {}

SceneObject::~SceneObject() = default;

SceneObject& SceneObject::Create(std::string name, Transform* parent)
{
    return World::Current().CreateObject(std::move(name), parent);
}

void SceneObject::SetActive(bool active) { World::Current().SetActive(*this, active); }

void SceneObject::SetLayer(int layer)
{
    if (layer < 0 || layer > 31) {
        Log::Error("Layer " + std::to_string(layer) + " of '" + _name + "' is outside 0..31");
        return;
    }
    // Setting the layer the object already has leaves the moved list alone, so watchers are not
    // told of it.
    if (layer != _layer) {
        _layer = layer;
        _transform.Changed();
    }
}

Component& SceneObject::AddComponent(std::unique_ptr<Component> component)
{
    return World::Current().Attach(*this, std::move(component));
}

} // namespace Engine
