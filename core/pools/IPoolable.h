#pragma once

namespace Nimbra {

/// The pool's side of an item: how the item goes back and how the pool tells it that it changed hands.
class IPoolable {
public:
    virtual ~IPoolable() = default;

    /// Gives the item back to its pool; false when the pool did not have it handed out.
    virtual bool Return() = 0;
    /// Has the pool forget and destroy the item; false when it is not the pool's.
    virtual bool Remove() = 0;
    /// Called by the pool right after it handed the item out.
    virtual void _OnActivated() = 0;
    /// Called by the pool right after it took the item back.
    virtual void _OnDeactivated() = 0;
};

} // namespace Nimbra
