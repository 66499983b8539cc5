#pragma once

#include "engine/math/Quat.h"
#include "engine/math/Rgba.h"
#include "engine/math/Vec3.h"

#include <vector>

namespace Nimbra {

enum class DebugShapeKind { Sphere, Cube };

/// One debug shape as drawn: centre and rotation in world space, with the colour current at the time.
struct DebugShape {
    DebugShapeKind kind = DebugShapeKind::Cube;
    Engine::Vec3 center;
    Engine::Quat rotation;
    /// Cube: edge lengths. Sphere: unused.
    Engine::Vec3 size;
    /// Sphere only.
    float radius = 0.0f;
    Engine::Rgba color;
};

/// Where debug shapes are placed: a translation and rotation at unit scale.
struct DebugDrawMatrix {
    Engine::Vec3 translation;
    Engine::Quat rotation;
};

/// The debug shapes drawn so far, kept for a renderer or an authoring tool to show; nothing draws
/// them yet. Holds the current debug-draw colour and matrix, which every shape takes on.
class DebugDrawList {
public:
    static Engine::Rgba Color();
    static void SetColor(Engine::Rgba color);
    static DebugDrawMatrix Matrix();
    static void SetMatrix(DebugDrawMatrix matrix);

    /// A solid sphere at `center` (relative to the current matrix).
    static void AddSphere(Engine::Vec3 center, float radius);
    /// A solid box at `center` (relative to the current matrix), aligned to the matrix's axes.
    static void AddCube(Engine::Vec3 center, Engine::Vec3 size);

    static const std::vector<DebugShape>& Shapes();
    /// Forgets the shapes and puts the colour back to white and the matrix back to identity.
    static void Clear();
};

} // namespace Nimbra
