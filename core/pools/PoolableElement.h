#pragma once

#include "core/pools/IPool.h"
#include "core/pools/IPoolable.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

#include <cstdint>
#include <functional>

namespace Nimbra {

/// Put on every item a pool makes; the item's own components listen here for being handed out and
/// taken back.
class PoolableElement final : public Engine::Component, public IPoolable {
public:
    /// The pool that made the item, or null once that pool is gone.
    IPool* Pool() const { return _pool.Get(); }
    /// Set by the pool that makes the item.
    void SetPool(Engine::Handle<IPool> pool) { _pool = pool; }

    bool Return() override;
    bool Remove() override;
    void _OnActivated() override;
    void _OnDeactivated() override;

    std::uint64_t SubscribeOnActivatedEvent(std::function<void()> handler);
    void UnsubscribeOnActivatedEvent(std::uint64_t token);
    std::uint64_t SubscribeOnDeactivatedEvent(std::function<void()> handler);
    void UnsubscribeOnDeactivatedEvent(std::uint64_t token);

private:
    Engine::Handle<IPool> _pool;
    Engine::Event<> _onActivatedEvent;
    Engine::Event<> _onDeactivatedEvent;
};

} // namespace Nimbra
