#pragma once

#include "engine/math/Rgba.h"

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Engine {

class Camera;
class Transform;

/// The matrices and axes one frame is drawn with. The world is left-handed (+x right, +y up, +z down
/// the track), so the view and projection are the left-handed ones and front faces wind clockwise on
/// screen.
struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 viewProjection{1.0f};
    glm::vec3 position{0.0f};
    glm::vec3 right{1.0f, 0.0f, 0.0f};
    glm::vec3 up{0.0f, 1.0f, 0.0f};
    Rgba clearColor;

    /// Through the camera, or, with none, from above the start of the track looking down it.
    /// `aspect` is width over height.
    static CameraView From(const Camera* camera, float aspect);
};

/// The object's full world matrix: every parent's position, rotation and scale, in order.
glm::mat4 WorldMatrix(const Transform& transform);

} // namespace Engine
