/*
 * Derives world placement by recursing up the parent chain on each read, and turns world-space
 * writes into local values through the inverse of that chain. Changes to watched transforms gather
 * in one static list of handles. The _listed flag keeps a transform from entering it twice, and
 * TakeMoved hands the list over and lowers the flags so later changes are listed again.
 * Reparenting goes through World, since ownership moves with it.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace Engine {
namespace {

std::vector<Handle<SceneObject>>& MovedList()
{
    static std::vector<Handle<SceneObject>> moved;
    return moved;
}

Vec3 Divide(Vec3 v, Vec3 s)
{
    // A zero scale flattens its axis and has no inverse, so that axis gives 0 instead of infinity
    // or NaN.
    auto safe = [](float a, float b) { return b == 0.0f ? 0.0f : a / b; };
    return Vec3{safe(v.x, s.x), safe(v.y, s.y), safe(v.z, s.z)};
}

} // namespace

void Transform::Watch(bool placement)
{
    (placement ? _watchedPlacement : _watchedLayer) = true;
}

void Transform::Changed()
{
    if (Watched() && !_listed) {
        List();
    }
}

void Transform::List()
{
    _listed = true;
    MovedList().emplace_back(&_owner);
}

void Transform::TakeMoved(std::vector<Handle<SceneObject>>& moved)
{
    // Emptied before the swap, the caller's old list becomes the next collecting list and its
    // capacity is reused.
    moved.clear();
    moved.swap(MovedList());
    for (const Handle<SceneObject>& handle : moved) {
        if (SceneObject* object = handle.Get()) {
            object->GetTransform()._listed = false;
        }
    }
}

Transform* Transform::Parent() const
{
    return _owner._parent ? &_owner._parent->GetTransform() : nullptr;
}

Vec3 Transform::TransformPoint(Vec3 local) const
{
    // Scales, rotates, then translates. Unrotated at x = 10 with scale 2, local x = 1 becomes 10 +
    // 2 * 1 = 12 in the parent's space.
    Vec3 inParent = _localPosition + _localRotation * Scale(_localScale, local);
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const
{
    const Transform* parent = Parent();
    Vec3 inParent = parent ? parent->InverseTransformPoint(world) : world;
    // Undoes TransformPoint in reverse order, after the ancestors have been undone: (12 - 10) / 2
    // = 1.
    return Divide(_localRotation.Inverse() * (inParent - _localPosition), _localScale);
}

Vec3 Transform::Position() const
{
    const Transform* parent = Parent();
    return parent ? parent->TransformPoint(_localPosition) : _localPosition;
}

void Transform::SetPosition(Vec3 position)
{
    const Transform* parent = Parent();
    _localPosition = parent ? parent->InverseTransformPoint(position) : position;
    Moved();
}

Quat Transform::Rotation() const
{
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * _localRotation : _localRotation;
}

void Transform::SetRotation(Quat rotation)
{
    const Transform* parent = Parent();
    // World rotation is parent * local, so the parent's inverse goes on the left; normalizing
    // removes rounding drift from the product.
    _localRotation = parent ? (parent->Rotation().Inverse() * rotation).Normalized() : rotation;
    Moved();
}

Vec3 Transform::LossyScale() const
{
    const Transform* parent = Parent();
    return parent ? Scale(parent->LossyScale(), _localScale) : _localScale;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays)
{
    World::Current().Reparent(_owner, parent ? &parent->_owner : nullptr, worldPositionStays);
}

std::size_t Transform::ChildCount() const { return _owner._children.size(); }

Transform& Transform::GetChild(std::size_t index) const { return _owner._children.at(index)->GetTransform(); }

Transform* Transform::Find(std::string_view path) const
{
    const Transform* current = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Skipping empty names makes "a//b" and "a/" read as "a/b" and "a". An empty path returns
        // this transform.
        if (name.empty() || name == ".") {
            continue;
        }
        if (name == "..") {
            current = current->Parent();
            if (!current) {
                return nullptr;
            }
            continue;
        }
        const Transform* next = nullptr;
        for (const auto& child : current->_owner._children) {
            // The first child of that name is taken for good: if a later name fails below it, a
            // sibling of the same name is not tried.
            if (child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        if (!next) {
            return nullptr;
        }
        current = next;
    }
    return const_cast<Transform*>(current);
}

bool Transform::IsChildOf(const Transform& ancestor) const
{
    // The walk starts at this transform, so it counts as a child of itself.
    for (const Transform* t = this; t; t = t->Parent()) {
        if (t == &ancestor) {
            return true;
        }
    }
    return false;
}

} // namespace Engine
