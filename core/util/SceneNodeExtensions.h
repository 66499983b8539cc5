#pragma once

#include "engine/math/Vec2.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"

#include <vector>

// Placement helpers on a scene object's node; every position here is a world position.
namespace Nimbra::SceneNodeExtensions {

/// The topmost ancestor, or the node itself when it has no parent.
Engine::Transform& GetRoot(Engine::Transform& node);
/// The direct children, in child order.
std::vector<Engine::Transform*> GetChildren(const Engine::Transform& node);

void SetX(Engine::Transform& node, float value);
void SetY(Engine::Transform& node, float value);
void SetZ(Engine::Transform& node, float value);
void MoveX(Engine::Transform& node, float delta);
void MoveY(Engine::Transform& node, float delta);
void MoveZ(Engine::Transform& node, float delta);
/// Replaces x and y, keeps z.
void SetXY(Engine::Transform& node, Engine::Vec2 xy);
/// Adds to x and y, keeps z.
void MoveXY(Engine::Transform& node, Engine::Vec2 xy);

namespace Detail {
template <class T>
void CollectBelow(const Engine::SceneObject& object, std::vector<T*>& found)
{
    const Engine::Transform& node = object.GetTransform();
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        const Engine::SceneObject& child = node.GetChild(i).GetSceneObject();
        CollectBelow(child, found);
        if (T* own = child.GetComponent<T>()) {
            found.push_back(own);
        }
    }
}
} // namespace Detail

/// The first T of every object below `object`, inactive ones included: each child's subtree comes
/// before the child itself, children in child order, and the object's own T first when asked.
template <class T>
std::vector<T*> GetComponentsInChildrenRecursively(const Engine::SceneObject& object, bool includingParent = false)
{
    std::vector<T*> found;
    if (includingParent) {
        if (T* own = object.GetComponent<T>()) {
            found.push_back(own);
        }
    }
    Detail::CollectBelow(object, found);
    return found;
}

} // namespace Nimbra::SceneNodeExtensions
