/*
 * Builds one pool per listed template when the component wakes and routes later calls by type
 * string. The type is read from a trial copy of the template, and the resulting key and a handle
 * to the pool are stored together in one ordered list. Get and GetTemplate look up the string they
 * are given, while Return and Remove ask the item for its own type. Since the list is filled in
 * Awake, lookups find nothing before that has run.
 */
#include "core/pools/PoolsManager.h"

#include "core/pools/ITypedElement.h"
#include "engine/content/FieldVisitor.h"
#include "engine/content/TreeBuilder.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

namespace Nimbra {
namespace {

/// The type string of the template's root ITypedElement, read from a copy that never wakes up.
std::optional<std::string> TypeOfTemplate(const Engine::ObjectTemplate& objectTemplate)
{
    // Stays empty when the template's root carries no ITypedElement.
    std::optional<std::string> type;
    try {
        Engine::TreeBuilder::TrialBuild("<pool type " + objectTemplate.File() + ">",
                                        [&](Engine::TreeBuilder& builder, Engine::Scene& scene) {
                                            Engine::SceneObject& root =
                                                builder.BuildTemplate(objectTemplate, nullptr, &scene);
                                            // References are resolved before the type is asked
                                            // for, so TypeAsString may rely on them.
                                            builder.ResolveReferences();
                                            if (auto* typed = root.GetComponent<ITypedElement>()) {
                                                type = typed->TypeAsString();
                                            }
                                        });
    } catch (const std::exception&) {
        // A template that fails to build gives the same answer as one without a type.
        return std::nullopt;
    }
    return type;
}

} // namespace

void PoolsManager::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_templatesForPooling", _templatesForPooling, MaxPools);
    // Pool::Create takes its count without checking it, so the limit has to be applied here.
    v.Field("_initialCountPerType", _initialCountPerType, Engine::FieldLimit{0, Pool::MaxInitialCount});
}

void PoolsManager::Awake()
{
    Engine::SceneObject& self = GetSceneObject();
    // With children present no pool is made, so Get then throws for every type and Return gives
    // false.
    if (self.GetTransform().ChildCount() > 0) {
        SetEnabled(false);
        Engine::Log::Error("Remove all children from this game object: " + self.Name());
        return;
    }
    for (const auto& entry : _templatesForPooling) {
        if (!entry) {
            continue;
        }
        const std::string& name = entry->Name();
        auto sameKey = [&](const auto& pool) { return pool.first == name; };
        if (std::any_of(_pools.begin(), _pools.end(), sameKey)) {
            Engine::Log::Error("Duplicate template for pooling: " + name);
            continue;
        }
        Pool& pool = Pool::Create(entry, _initialCountPerType, "Pool");
        std::optional<std::string> type = TypeOfTemplate(*entry);
        // Checking type first keeps an empty optional from being dereferenced. The first template
        // of a type keeps the key, so keys stay unique and a lookup has a single match.
        auto sameType = [&](const auto& p) { return type && p.first == *type; };
        if (!type || std::any_of(_pools.begin(), _pools.end(), sameType)) {
            Engine::Log::Error("Template for pooling has no type: " + name);
            continue;
        }
        // A handle, not a pointer: the pool lives on its own root object and may be destroyed
        // before this manager.
        _pools.emplace_back(*type, Engine::Handle<Pool>(&pool));
    }
}

std::vector<std::string> PoolsManager::AvailableTypes() const
{
    std::vector<std::string> types;
    types.reserve(_pools.size());
    // Handles are not checked here, so a type whose pool is gone is still listed although Get
    // throws for it.
    for (const auto& [type, pool] : _pools) {
        types.push_back(type);
    }
    return types;
}

Pool& PoolsManager::PoolFor(const std::string& typeAsString) const
{
    auto it = std::find_if(_pools.begin(), _pools.end(), [&](const auto& p) { return p.first == typeAsString; });
    // An unknown type and a destroyed pool both end as null and throw the same exception.
    Pool* pool = it == _pools.end() ? nullptr : it->second.Get();
    if (!pool) {
        throw std::out_of_range("No pool for type: " + typeAsString);
    }
    return *pool;
}

Pool* PoolsManager::PoolOf(const Engine::SceneObject& item) const
{
    auto* typed = item.GetComponent<ITypedElement>();
    if (!typed) {
        return nullptr;
    }
    const std::string type = typed->TypeAsString();
    auto it = std::find_if(_pools.begin(), _pools.end(), [&](const auto& p) { return p.first == type; });
    return it == _pools.end() ? nullptr : it->second.Get();
}

Engine::SceneObject& PoolsManager::Get(const std::string& typeAsString) { return PoolFor(typeAsString).Get(); }

std::shared_ptr<Engine::ObjectTemplate> PoolsManager::GetTemplate(const std::string& typeAsString) const
{
    return PoolFor(typeAsString).Template();
}

bool PoolsManager::Return(Engine::SceneObject& item)
{
    Pool* pool = PoolOf(item);
    // A matching type only selects the pool; the pool still checks identity, so a lookalike it did
    // not make gives false.
    return pool && pool->Return(item);
}

bool PoolsManager::Remove(Engine::SceneObject& item)
{
    Pool* pool = PoolOf(item);
    return pool && pool->Remove(item);
}

void PoolsManager::ReturnAll()
{
    for (const auto& [type, pool] : _pools) {
        if (Pool* p = pool.Get()) {
            p->ReturnAll();
        }
    }
}

void PoolsManager::RemoveAll()
{
    for (const auto& [type, pool] : _pools) {
        if (Pool* p = pool.Get()) {
            // Empties the pools but keeps them and their keys, so a later Get makes new items from
            // the template.
            p->RemoveAll();
        }
    }
}

} // namespace Nimbra
