/*
 * Forwards a component's enabling and routine calls to the current world, passing itself as the
 * host.
 */
#include "engine/scene/Component.h"

#include "engine/scene/World.h"

namespace Engine {

Component::~Component() = default;

Transform& Component::GetTransform() const { return _object->GetTransform(); }

void Component::SetEnabled(bool enabled) { World::Current().SetEnabled(*this, enabled); }

RoutineHandle Component::StartRoutine(FrameRoutine routine)
{
    return World::Current().Routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& routine)
{
    // Without a world there is no scheduler to ask, but the caller's handle is still emptied
    // below.
    if (routine && World::Exists()) {
        World::Current().Routines().Stop(routine);
    }
    routine = {};
}

void Component::StopAllRoutines()
{
    if (World::Exists()) {
        World::Current().Routines().StopHostedBy(*this);
    }
}

} // namespace Engine
