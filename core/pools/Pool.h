#pragma once

#include "core/pools/IPool.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <string>
#include <vector>

namespace Nimbra {

/// Reusable scene objects made from one template: placed in a scene with its template and count set
/// in content, or made at run time by Create. Items are children of the pool's object, named
/// "Pooled_<template>_<n>", each with a PoolableElement; the waiting item given back last is handed
/// out first. The pool never moves or reparents an item after making it.
class Pool : public Engine::Component, public IPool {
public:
    /// The most items a pool may make up front (a Spirel's rings, the widest need, are a few dozen).
    static constexpr int MaxInitialCount = 256;

    /// A new root object named `objectName` holding a pool of `initialCount` waiting items.
    static Pool& Create(std::shared_ptr<Engine::ObjectTemplate> objectTemplate, int initialCount = 4,
                        const std::string& objectName = "Pool");

    const std::shared_ptr<Engine::ObjectTemplate>& Template() const { return _template; }

    using IPool::Get;
    /// Throws std::logic_error when the pool has no template, ContentError when it does not build.
    Engine::SceneObject& Get() override;
    bool Return(Engine::SceneObject& item) override;
    void ReturnAll() override;
    bool Remove(Engine::SceneObject& item) override;
    void RemoveAll() override;

    /// Every item made and not removed, in creation order; gone ones read as null.
    const std::vector<Engine::Handle<Engine::SceneObject>>& AllItems() const { return _allItemsList; }
    /// Handed-out items, in hand-out order.
    const std::vector<Engine::Handle<Engine::SceneObject>>& ActiveItems() const { return _activeItemsList; }
    /// Waiting items; the last one goes out next.
    const std::vector<Engine::Handle<Engine::SceneObject>>& InactiveItems() const { return _inactiveItemsList; }

    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;

private:
    using ItemList = std::vector<Engine::Handle<Engine::SceneObject>>;

    void FillInAdvance();
    Engine::SceneObject& CreateInstance(bool activeAfterAdding);
    // By identity rather than by reference, so items destroyed behind the pool's back can still be
    // dropped from the lists.
    bool ReturnItem(Engine::ObjectId item);
    bool RemoveItem(Engine::ObjectId item);

    std::shared_ptr<Engine::ObjectTemplate> _template;
    int _initialCount = 0;
    ItemList _allItemsList;
    ItemList _activeItemsList;
    ItemList _inactiveItemsList;
};

} // namespace Nimbra
