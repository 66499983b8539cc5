#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/CollectedItemType.h"
#include "flow/PlayerType.h"

namespace Engine {
class Collider;
}

namespace Game {

/// A gem or puddle on the track: a trigger that is picked at most once. The first contact of anything
/// spends it; only a ring's collider actually picks it, and the pickup goes to the touching racer's
/// picker and to every picker that follows all pickups.
class CollectedItem : public Engine::Component {
public:
    Game::CollectedItemType CollectedItemType() const { return _collectedItemType; }
    /// The item's own trigger collider, found on its object at creation.
    Engine::Collider* CurrentCollider() const { return _collider.Get(); }
    /// True while the item can still be picked.
    bool Active() const { return _active; }

    /// Readies a placed item: active, collider on. Called by the items generator, not by the game reset.
    virtual void ResetComponent();

    /// Content field: _collectedItemType.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnTriggerEnter(Engine::Collider& other) override;

    /// A ring collider picks the item for its racer; anything else does nothing here.
    virtual void PickCurrent(Engine::Collider& other);
    /// Sends the pickup to the pickers of the touching racer and to every listener of all pickups.
    virtual void CallCollectAction(PlayerType playerType);

private:
    Game::CollectedItemType _collectedItemType = Game::CollectedItemType::Gem;
    Engine::Handle<Engine::Collider> _collider;
    bool _active = false;
};

} // namespace Game
