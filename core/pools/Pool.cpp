#include "core/pools/Pool.h"

#include "core/pools/IPoolable.h"
#include "core/pools/PoolableElement.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/Instantiate.h"
#include "engine/log/Log.h"
#include "engine/scene/SnapshotList.h"
#include "engine/scene/World.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Nimbra {
namespace {

using ItemList = std::vector<Engine::Handle<Engine::SceneObject>>;

/// Takes the entry for `item` out of the list; false when it was not there.
bool Erase(ItemList& list, Engine::ObjectId item)
{
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& h) { return h.Id() == item; });
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

Engine::SceneObject* Live(const Engine::Handle<Engine::SceneObject>& handle)
{
    Engine::SceneObject* object = handle.Get();
    return object && !object->IsDestroyed() ? object : nullptr;
}

} // namespace

Pool& Pool::Create(std::shared_ptr<Engine::ObjectTemplate> objectTemplate, int initialCount,
                   const std::string& objectName)
{
    Pool& pool = Engine::SceneObject::Create(objectName).AddComponent<Pool>();
    pool._template = std::move(objectTemplate);
    pool._initialCount = initialCount;
    pool.FillInAdvance();
    return pool;
}

void Pool::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_template", _template);
    // Made up front at wake; past this a scene would spend its memory on waiting copies.
    v.Field("_initialCount", _initialCount, Engine::FieldLimit{0, MaxInitialCount});
}

void Pool::Awake() { FillInAdvance(); }

void Pool::FillInAdvance()
{
    const int missing = std::max(_initialCount - static_cast<int>(_allItemsList.size()), 0);
    if (missing > 0 && !_template) {
        Engine::Log::Error("Pool has no template to make items from: " + GetSceneObject().Name());
        return;
    }
    for (int i = 0; i < missing; ++i) {
        CreateInstance(false);
    }
}

Engine::SceneObject& Pool::CreateInstance(bool activeAfterAdding)
{
    if (!_template) {
        throw std::logic_error("Pool has no template to make items from: " + GetSceneObject().Name());
    }
    Engine::SceneObject& item = Engine::Instantiate(*_template, &GetTransform());
    // A template whose root is itself a template instance has no name of its own; its copy has.
    const std::string& templateName = _template->Name().empty() ? item.Name() : _template->Name();
    item.SetName("Pooled_" + templateName + "_" + std::to_string(_allItemsList.size()));

    item.AddComponent<PoolableElement>().SetPool(Engine::Handle<IPool>(this, this));

    Engine::Handle<Engine::SceneObject> handle(&item);
    _allItemsList.push_back(handle);
    (activeAfterAdding ? _activeItemsList : _inactiveItemsList).push_back(handle);
    if (item.ActiveSelf() != activeAfterAdding) {
        item.SetActive(activeAfterAdding);
    }
    return item;
}

Engine::SceneObject& Pool::Get()
{
    Engine::SceneObject* item = nullptr;
    // An item destroyed behind the pool's back stays in the lists; while it is the last waiting one,
    // every Get makes a new item.
    if (!_inactiveItemsList.empty()) {
        if (Engine::SceneObject* waiting = Live(_inactiveItemsList.back())) {
            _inactiveItemsList.pop_back();
            _activeItemsList.emplace_back(waiting);
            waiting->SetActive(true);
            item = waiting;
        }
    }
    if (!item) {
        item = &CreateInstance(true);
    }
    if (auto* poolable = item->GetComponent<IPoolable>()) {
        poolable->_OnActivated();
    }
    return *item;
}

bool Pool::Return(Engine::SceneObject& item) { return ReturnItem(item.Id()); }

bool Pool::ReturnItem(Engine::ObjectId id)
{
    auto it = std::find_if(_activeItemsList.begin(), _activeItemsList.end(), [&](const auto& h) { return h.Id() == id; });
    if (it == _activeItemsList.end()) {
        return false;
    }
    Engine::Handle<Engine::SceneObject> handle = *it;
    _activeItemsList.erase(it);
    _inactiveItemsList.push_back(handle);
    if (Engine::SceneObject* item = Live(handle)) {
        item->SetActive(false);
        if (auto* poolable = item->GetComponent<IPoolable>()) {
            poolable->_OnDeactivated();
        }
    }
    return true;
}

void Pool::ReturnAll()
{
    // Walks a lent copy, as returning edits the list; once the lists have grown this allocates nothing.
    const Engine::SnapshotList<Engine::Handle<Engine::SceneObject>> handedOut(
        [this](ItemList& list) { list = _activeItemsList; });
    for (const auto& handle : handedOut) {
        ReturnItem(handle.Id());
    }
}

bool Pool::Remove(Engine::SceneObject& item) { return RemoveItem(item.Id()); }

bool Pool::RemoveItem(Engine::ObjectId id)
{
    auto it = std::find_if(_allItemsList.begin(), _allItemsList.end(), [&](const auto& h) { return h.Id() == id; });
    if (it == _allItemsList.end()) {
        return false;
    }
    Engine::Handle<Engine::SceneObject> handle = *it;
    _allItemsList.erase(it);
    ReturnItem(id);
    Erase(_inactiveItemsList, id);
    if (Engine::SceneObject* item = Live(handle)) {
        Engine::Destroy(*item);
    }
    return true;
}

void Pool::RemoveAll()
{
    // A respawn drops every ring this way; the lent copy keeps it from allocating.
    const Engine::SnapshotList<Engine::Handle<Engine::SceneObject>> all([this](ItemList& list) { list = _allItemsList; });
    for (const auto& handle : all) {
        RemoveItem(handle.Id());
    }
}

} // namespace Nimbra
