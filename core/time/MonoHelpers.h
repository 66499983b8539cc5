#pragma once

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <functional>

namespace Nimbra {

/// Frame hooks for code that is not a component: one service object that survives scene switches.
/// Plain objects subscribe to its per-frame, after-frame, per-physics-step and debug-drawing lists, and
/// host their frame routines on it (the inherited StartRoutine and StopRoutine), so such a routine lives
/// as long as the app and not as long as some scene object.
class MonoHelpers : public Engine::Component {
public:
    /// The live service, or null before the boot.
    static MonoHelpers* Instance();

    /// Each Subscribe returns the token its Unsubscribe takes; handlers run in order of subscription.
    std::uint64_t SubscribeOnUpdate(std::function<void()> handler);
    void UnsubscribeOnUpdate(std::uint64_t token);
    /// Raised after every per-frame step of the scene.
    std::uint64_t SubscribeOnLateUpdate(std::function<void()> handler);
    void UnsubscribeOnLateUpdate(std::uint64_t token);
    /// Raised once per physics step (0.02 s of scaled time).
    std::uint64_t SubscribeOnFixedUpdate(std::function<void()> handler);
    void UnsubscribeOnFixedUpdate(std::uint64_t token);
    /// Raised by DrawDebugShapes; handlers draw through DebugDrawExtensions.
    std::uint64_t SubscribeOnDebugDrawEvent(std::function<void()> handler);
    void UnsubscribeOnDebugDrawEvent(std::uint64_t token);

    /// Called by authoring tools when they draw debug shapes. The frame loop has no debug-draw phase
    /// of its own, so nothing calls this during play.
    void DrawDebugShapes();

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void FixedUpdate() override;

private:
    Engine::Event<> _onUpdate;
    Engine::Event<> _onLateUpdate;
    Engine::Event<> _onFixedUpdate;
    Engine::Event<> _onDebugDrawEvent;
};

} // namespace Nimbra
