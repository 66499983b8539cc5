/*
 * Turns a camera, or a fixed default viewpoint when there is none, into the matrices, axes and
 * clear colour of a frame, and folds a transform's parent chain into one world matrix. From starts
 * with the defaults, replaces them from the camera, limits the values and only then builds the
 * matrices, so both sources pass through the same limits.
 */
#include "engine/render/gles/CameraView.h"

#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>

namespace Engine {
namespace {

glm::vec3 ToGlm(Vec3 v) { return {v.x, v.y, v.z}; }

glm::mat4 LocalMatrix(const Transform& t)
{
    const Quat q = t.LocalRotation();
    // The glm constructor takes w first.
    const glm::mat4 rotation = glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    // Read right to left: a point is scaled, then rotated, then moved.
    return glm::scale(glm::translate(glm::mat4(1.0f), ToGlm(t.LocalPosition())) * rotation, ToGlm(t.LocalScale()));
}

// Where the default view stands: above and behind the top stair, the first stairs filling the
// lower half of a portrait screen.
constexpr glm::vec3 DefaultEye{1.5f, 5.0f, -8.0f};
constexpr glm::vec3 DefaultTarget{1.5f, -2.0f, 10.0f};
constexpr float DefaultFieldOfView = 60.0f;
constexpr float DefaultNear = 0.3f;
constexpr float DefaultFar = 1000.0f;

} // namespace

glm::mat4 WorldMatrix(const Transform& transform)
{
    glm::mat4 world = LocalMatrix(transform);
    for (const Transform* parent = transform.Parent(); parent; parent = parent->Parent()) {
        // Each parent multiplies from the left, so the object's own matrix acts first and the
        // root's last.
        world = LocalMatrix(*parent) * world;
    }
    return world;
}

CameraView CameraView::From(const Camera* camera, float aspect)
{
    CameraView view;
    float fieldOfView = DefaultFieldOfView;
    float nearPlane = DefaultNear;
    float farPlane = DefaultFar;
    glm::vec3 forward = glm::normalize(DefaultTarget - DefaultEye);
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    view.position = DefaultEye;
    if (camera) {
        const Transform& t = camera->GetTransform();
        view.position = ToGlm(t.Position());
        forward = ToGlm(t.Forward());
        up = ToGlm(t.Up());
        fieldOfView = camera->FieldOfView();
        nearPlane = camera->NearClipPlane();
        farPlane = camera->FarClipPlane();
        view.clearColor = camera->ClearColor();
    } else {
        view.clearColor = Camera::DefaultClearColor;
    }
    // Near and far must be positive and apart or the projection divides by zero: 0 and 0 become
    // 0.001 and 0.002.
    nearPlane = std::max(nearPlane, 1e-3f);
    farPlane = std::max(farPlane, nearPlane * 2.0f);
    fieldOfView = std::clamp(fieldOfView, 1.0f, 179.0f);

    view.view = glm::lookAtLH(view.position, view.position + forward, up);
    // The NO variant maps depth to -1..1, the clip range GL ES uses.
    view.projection = glm::perspectiveLH_NO(glm::radians(fieldOfView), std::max(aspect, 1e-3f), nearPlane, farPlane);
    view.viewProjection = view.projection * view.view;
    // The view matrix's rows are the eye's axes in world space.
    view.right = glm::vec3(view.view[0][0], view.view[1][0], view.view[2][0]);
    // glm indexes the column first, so [0][1], [1][1], [2][1] is the second row.
    view.up = glm::vec3(view.view[0][1], view.view[1][1], view.view[2][1]);
    return view;
}

} // namespace Engine
