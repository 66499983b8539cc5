#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"
#include "flow/IResettable.h"

namespace Game {

/// A platform that is safe until something touches it, then moves to its wall layer (leaving the
/// landing layers, and killing later contacts when that is a Ground's deadly layer) until the next reset.
class GroundPlatform : public Engine::Component, public IResettable {
public:
    void ResetComponent() override;

    /// Content fields: _safeLayer, _wallLayer, _platformGO.
    void Fields(Engine::FieldVisitor& v) override;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override { Touch(); }
    void OnTriggerEnter(Engine::Collider& other) override { Touch(); }

private:
    void Touch();
    void MoveTo(int layer);

    int _safeLayer = 0;
    int _wallLayer = 0;
    Engine::Handle<Engine::SceneObject> _platformGO;
};

} // namespace Game
