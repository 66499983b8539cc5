#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/PlayerType.h"

namespace Game {

class SpirelRing;

/// Sits on the objects of a ring's colliders and tells the collectible items which racer the touching
/// ring belongs to.
class SpirelRingCollider : public Engine::Component {
public:
    /// The ring's racer; Player when the ring is missing.
    PlayerType SpirelParentType() const;
    SpirelRing* Ring() const { return _spirelRing.Get(); }

    /// Content field: _spirelRing.
    void Fields(Engine::FieldVisitor& v) override;

private:
    Engine::Handle<SpirelRing> _spirelRing;
};

} // namespace Game
