/*
 * Turns a trigger contact into one pickup and passes it to the interested pickers. OnTriggerEnter
 * guards with _active and calls PickCurrent, which identifies the racer from the ring's collider
 * and hands over to CallCollectAction. An item starts inactive and ignores contacts until
 * ResetComponent has run.
 */
#include "track/CollectedItem.h"

#include "engine/content/EnumNames.h"
#include "engine/content/FieldVisitor.h"
#include "engine/physics/Collider.h"
#include "engine/scene/SnapshotList.h"
#include "flow/GameManager.h"
#include "flow/ICollectedItemsPicker.h"
#include "spirel/SpirelRingCollider.h"

#include <utility>
#include <vector>

SPIREL_ENUM_NAMES(Game::CollectedItemType, Gem, Puddle)

namespace Game {

void CollectedItem::Fields(Engine::FieldVisitor& v)
{
    Component::Fields(v);
    v.Field("_collectedItemType", _collectedItemType);
}

void CollectedItem::Awake() { _collider = GetComponent<Engine::Collider>(); }

void CollectedItem::ResetComponent()
{
    _active = true;
    if (Engine::Collider* collider = _collider.Get()) {
        collider->SetEnabled(true);
    }
}

void CollectedItem::OnTriggerEnter(Engine::Collider& other)
{
    if (!_active) {
        return;
    }
    PickCurrent(other);
    // Cleared only after PickCurrent returns, so a picker that asks Active() during the pickup
    // still sees true.
    _active = false;
}

void CollectedItem::PickCurrent(Engine::Collider& other)
{
    const auto* ringCollider = other.GetSceneObject().GetComponent<SpirelRingCollider>();
    if (!ringCollider) {
        return;
    }
    CallCollectAction(ringCollider->SpirelParentType());
    if (Engine::Collider* collider = _collider.Get()) {
        // The disabled collider is also what Gem::Update checks to stop the bob and spin.
        collider->SetEnabled(false);
    }
}

void CollectedItem::CallCollectAction(PlayerType playerType)
{
    // Anything other than Bot counts as the human racer.
    const CollectedItemsReceiver receiver =
        playerType == PlayerType::Bot ? CollectedItemsReceiver::Bot : CollectedItemsReceiver::Player;
    // Filtered first, then called: a picker reacting to the pickup cannot change who else hears of it.
    using Picker = std::pair<ICollectedItemsPicker*, CollectedItemsReceiver>;
    const Engine::SnapshotList<Picker> pickers([receiver](std::vector<Picker>& list) {
        for (ICollectedItemsPicker* picker : GameManager::BorrowObjectsOfType<ICollectedItemsPicker>()) {
            const CollectedItemsReceiver own = picker->GetCollectedItemsReceiver();
            if (own == receiver || own == CollectedItemsReceiver::None) {
                list.emplace_back(picker, own);
            }
        }
    });
    for (auto [picker, own] : pickers) {
        // For a gem taken by the human racer, Player pickers get PickItem, pickers with receiver
        // None (BonusSection is one) get UpdateSubscribers, and Bot pickers were already filtered
        // out.
        if (own == receiver) {
            picker->PickItem(_collectedItemType);
        } else {
            picker->UpdateSubscribers(_collectedItemType, playerType);
        }
    }
}

} // namespace Game
