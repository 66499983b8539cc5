/*
 * Relays the component's frame callbacks to subscribers through four separate events, one per
 * phase. Awake claims the single service slot that Instance reads, so code that is not a component
 * can reach the lists from there.
 */
#include "core/time/MonoHelpers.h"

#include "core/boot/ServiceInstance.h"

#include <utility>

namespace Nimbra {

MonoHelpers* MonoHelpers::Instance() { return ServiceInstance<MonoHelpers>::Get(); }

// The result of the claim is not needed, as no setup follows that a duplicate would have to skip.
void MonoHelpers::Awake() { ServiceInstance<MonoHelpers>::Claim(*this, DuplicateRemoval::DeactivateThenDeferred); }

void MonoHelpers::Update() { _onUpdate.Raise(); }

void MonoHelpers::LateUpdate() { _onLateUpdate.Raise(); }

void MonoHelpers::FixedUpdate() { _onFixedUpdate.Raise(); }

void MonoHelpers::DrawDebugShapes() { _onDebugDrawEvent.Raise(); }

// The token belongs to this list alone; it must go back to the Unsubscribe of the same phase.
std::uint64_t MonoHelpers::SubscribeOnUpdate(std::function<void()> handler) { return _onUpdate.Add(std::move(handler)); }
void MonoHelpers::UnsubscribeOnUpdate(std::uint64_t token) { _onUpdate.Remove(token); }

std::uint64_t MonoHelpers::SubscribeOnLateUpdate(std::function<void()> handler)
{
    return _onLateUpdate.Add(std::move(handler));
}
void MonoHelpers::UnsubscribeOnLateUpdate(std::uint64_t token) { _onLateUpdate.Remove(token); }

std::uint64_t MonoHelpers::SubscribeOnFixedUpdate(std::function<void()> handler)
{
    return _onFixedUpdate.Add(std::move(handler));
}
void MonoHelpers::UnsubscribeOnFixedUpdate(std::uint64_t token) { _onFixedUpdate.Remove(token); }

std::uint64_t MonoHelpers::SubscribeOnDebugDrawEvent(std::function<void()> handler)
{
    return _onDebugDrawEvent.Add(std::move(handler));
}
void MonoHelpers::UnsubscribeOnDebugDrawEvent(std::uint64_t token) { _onDebugDrawEvent.Remove(token); }

} // namespace Nimbra
