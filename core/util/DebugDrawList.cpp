/*
 * Keeps one process-wide colour, matrix and shape list. The setters affect only shapes added
 * later, because Placed copies the current colour and placement into each new shape before
 * AddSphere or AddCube stores it. There is no lock around this state.
 */
#include "core/util/DebugDrawList.h"

namespace Nimbra {
namespace {

struct State {
    Engine::Rgba color = Engine::Rgba::White;
    DebugDrawMatrix matrix;
    std::vector<DebugShape> shapes;
};

State& TheState()
{
    static State state;
    return state;
}

DebugShape Placed(DebugShapeKind kind, Engine::Vec3 center)
{
    const State& state = TheState();
    DebugShape shape;
    shape.kind = kind;
    // Rotates first, then translates: centre (1,0,0) under a half turn about z and translation
    // (5,0,0) lands at (4,0,0).
    shape.center = state.matrix.translation + state.matrix.rotation * center;
    shape.rotation = state.matrix.rotation;
    shape.color = state.color;
    return shape;
}

} // namespace

Engine::Rgba DebugDrawList::Color() { return TheState().color; }
void DebugDrawList::SetColor(Engine::Rgba color) { TheState().color = color; }
DebugDrawMatrix DebugDrawList::Matrix() { return TheState().matrix; }
void DebugDrawList::SetMatrix(DebugDrawMatrix matrix) { TheState().matrix = matrix; }

void DebugDrawList::AddSphere(Engine::Vec3 center, float radius)
{
    DebugShape shape = Placed(DebugShapeKind::Sphere, center);
    shape.radius = radius;
    TheState().shapes.push_back(shape);
}

void DebugDrawList::AddCube(Engine::Vec3 center, Engine::Vec3 size)
{
    DebugShape shape = Placed(DebugShapeKind::Cube, center);
    shape.size = size;
    TheState().shapes.push_back(shape);
}

// A live reference, not a copy: a later add can reallocate the vector and invalidate iterators
// into it.
const std::vector<DebugShape>& DebugDrawList::Shapes() { return TheState().shapes; }

void DebugDrawList::Clear() { TheState() = State{}; }

} // namespace Nimbra
