/*
 * Forwards an item's return and removal to the pool that made it, and passes the pool's hand-out
 * and take-back calls on to subscribers.
 */
#include "core/pools/PoolableElement.h"

#include <utility>

namespace Nimbra {

bool PoolableElement::Return()
{
    // The pool can be destroyed before its item; the handle then reads null and the answer is
    // false.
    IPool* pool = Pool();
    return pool && pool->Return(GetSceneObject());
}

bool PoolableElement::Remove()
{
    IPool* pool = Pool();
    return pool && pool->Remove(GetSceneObject());
}

// The pool calls this after switching the item on, so handlers see it active; items made up front
// raise neither event.
void PoolableElement::_OnActivated() { _onActivatedEvent.Raise(); }

void PoolableElement::_OnDeactivated() { _onDeactivatedEvent.Raise(); }

std::uint64_t PoolableElement::SubscribeOnActivatedEvent(std::function<void()> handler)
{
    return _onActivatedEvent.Add(std::move(handler));
}
void PoolableElement::UnsubscribeOnActivatedEvent(std::uint64_t token) { _onActivatedEvent.Remove(token); }

std::uint64_t PoolableElement::SubscribeOnDeactivatedEvent(std::function<void()> handler)
{
    return _onDeactivatedEvent.Add(std::move(handler));
}
void PoolableElement::UnsubscribeOnDeactivatedEvent(std::uint64_t token) { _onDeactivatedEvent.Remove(token); }

} // namespace Nimbra
