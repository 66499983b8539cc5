#pragma once

#include "core/pools/IPoolsManager.h"
#include "core/pools/Pool.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Nimbra {

/// Makes one pool per template at its creation and keys it by the type string of the template's
/// ITypedElement. Its own object must have no children; the pools are root objects named "Pool".
class PoolsManager : public Engine::Component, public IPoolsManager {
public:
    using IPoolsManager::Get;
    std::vector<std::string> AvailableTypes() const override;
    Engine::SceneObject& Get(const std::string& typeAsString) override;
    std::shared_ptr<Engine::ObjectTemplate> GetTemplate(const std::string& typeAsString) const override;
    bool Remove(Engine::SceneObject& item) override;
    void RemoveAll() override;
    bool Return(Engine::SceneObject& item) override;
    void ReturnAll() override;

    void Fields(Engine::FieldVisitor& v) override;

    /// The most templates one manager pools.
    static constexpr std::size_t MaxPools = 64;

protected:
    void Awake() override;

private:
    /// The pool under this key; throws std::out_of_range when there is none.
    Pool& PoolFor(const std::string& typeAsString) const;
    /// The pool an item's type string names, or null.
    Pool* PoolOf(const Engine::SceneObject& item) const;

    std::vector<std::shared_ptr<Engine::ObjectTemplate>> _templatesForPooling;
    int _initialCountPerType = 4;
    // In the order the pools were made, so AvailableTypes and ReturnAll are deterministic.
    std::vector<std::pair<std::string, Engine::Handle<Pool>>> _pools;
};

} // namespace Nimbra
