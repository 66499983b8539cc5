/*
 * Walks the node hierarchy and edits single axes of a node's world position. The setters and
 * movers all pass a small lambda to ChangePosition, which reads the position, lets the lambda
 * alter it and writes it back.
 */
#include "core/util/SceneNodeExtensions.h"

namespace Nimbra::SceneNodeExtensions {
namespace {

template <class Change>
void ChangePosition(Engine::Transform& node, Change change)
{
    // This is a local copy, so the node does not move until SetPosition; MoveX by 2 on (1,5,0)
    // writes (3,5,0).
    Engine::Vec3 position = node.Position();
    change(position);
    node.SetPosition(position);
}

} // namespace

Engine::Transform& GetRoot(Engine::Transform& node)
{
    Engine::Transform* current = &node;
    while (Engine::Transform* parent = current->Parent()) {
        current = parent;
    }
    return *current;
}

std::vector<Engine::Transform*> GetChildren(const Engine::Transform& node)
{
    // The pointers are non-owning and the list is a snapshot: children added later do not appear
    // in it.
    std::vector<Engine::Transform*> children;
    children.reserve(node.ChildCount());
    for (std::size_t i = 0; i < node.ChildCount(); ++i) {
        children.push_back(&node.GetChild(i));
    }
    return children;
}

void SetX(Engine::Transform& node, float value) { ChangePosition(node, [&](Engine::Vec3& p) { p.x = value; }); }
void SetY(Engine::Transform& node, float value) { ChangePosition(node, [&](Engine::Vec3& p) { p.y = value; }); }
void SetZ(Engine::Transform& node, float value) { ChangePosition(node, [&](Engine::Vec3& p) { p.z = value; }); }
void MoveX(Engine::Transform& node, float delta) { ChangePosition(node, [&](Engine::Vec3& p) { p.x += delta; }); }
void MoveY(Engine::Transform& node, float delta) { ChangePosition(node, [&](Engine::Vec3& p) { p.y += delta; }); }
void MoveZ(Engine::Transform& node, float delta) { ChangePosition(node, [&](Engine::Vec3& p) { p.z += delta; }); }

void SetXY(Engine::Transform& node, Engine::Vec2 xy)
{
    // Both axes change in one pass, so the position is written once, with no half-moved state in
    // between.
    ChangePosition(node, [&](Engine::Vec3& p) {
        p.x = xy.x;
        p.y = xy.y;
    });
}

void MoveXY(Engine::Transform& node, Engine::Vec2 xy)
{
    ChangePosition(node, [&](Engine::Vec3& p) {
        p.x += xy.x;
        p.y += xy.y;
    });
}

} // namespace Nimbra::SceneNodeExtensions
