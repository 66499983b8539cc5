#pragma once

#include <cstdint>

namespace Engine {

class ObjectTemplate;
class SceneObject;
class Transform;

/// Builds a copy of the template as the last child of `parent` (its placement is local to the parent),
/// or as a root of the active scene. Every component gets its fields and references before any of them
/// wakes; then the copy wakes in hierarchy order, as far as it is active. Throws ContentError (and
/// leaves nothing behind) when the template does not build.
SceneObject& Instantiate(const ObjectTemplate& objectTemplate, Transform* parent = nullptr);

/// Template copies started on this thread so far (a bench tells the frames that build objects from the
/// ones that only run them).
std::uint64_t InstancesMade();

} // namespace Engine
