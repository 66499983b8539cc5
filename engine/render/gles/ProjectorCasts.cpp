/*
 * Turns projectors into parallel arrays of matrices, colours, axes and layer masks, and sends them
 * as uniforms to the mesh shader. Collect fills the arrays from the render list and Bind uploads
 * the filled part, so Collect has to run first each frame. Index i means the same projector in all
 * four arrays, and entries from _count onwards are leftovers that are not sent.
 */
#include "engine/render/gles/ProjectorCasts.h"

#include "engine/render/Material.h"
#include "engine/render/Projector.h"
#include "engine/render/RenderList.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>

namespace Engine {

// Uniform locations hold only for the program they were looked up in, so Bind needs this same one
// in use.
ProjectorCasts::ProjectorCasts(const GlesProgram& meshProgram)
{
    _countUniform = meshProgram.Uniform("uProjectorCount");
    _matrixUniform = meshProgram.Uniform("uProjectorMatrix");
    _colorUniform = meshProgram.Uniform("uProjectorColor");
    _axisUniform = meshProgram.Uniform("uProjectorAxis");
    _ignoreUniform = meshProgram.Uniform("uProjectorIgnore");
}

glm::mat4 ProjectorCasts::FrustumMatrix(const Projector& projector)
{
    // The frustum follows the object's world position and rotation only, as FrustumContains does.
    const Transform& t = projector.GetTransform();
    const Vec3 p = t.Position();
    const Quat q = t.Rotation();
    // glm's quaternion constructor takes w first.
    const glm::mat4 placed = glm::translate(glm::mat4(1.0f), glm::vec3(p.x, p.y, p.z)) *
                             glm::mat4_cast(glm::quat(q.w, q.x, q.y, q.z));
    // The limits keep the projection from dividing by zero: near 0 becomes 0.001, and near 5 with
    // far 3 gives far 5.001.
    const float nearClip = std::max(projector.NearClip(), 1e-3f);
    const float farClip = std::max(projector.FarClip(), nearClip + 1e-3f);
    const float aspect = std::max(projector.AspectRatio(), 1e-3f);
    glm::mat4 projection;
    if (projector.Orthographic()) {
        const float h = std::max(projector.OrthographicSize(), 1e-4f);
        // The size is half the height: size 2 with aspect 1.5 spans -3 to 3 across and -2 to 2 up.
        projection = glm::orthoLH_NO(-h * aspect, h * aspect, -h, h, nearClip, farClip);
    } else {
        const float fov = std::clamp(projector.FieldOfView(), 0.1f, 179.0f);
        projection = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
    }
    // Read right to left: the inverse placement takes a world point into the projector's own
    // space, then the projection takes it into clip space. A perspective result still needs
    // dividing by w.
    return projection * glm::inverse(placed);
}

float ProjectorCasts::PictureKind(const Projector& projector)
{
    const Material* material = projector.GetMaterial().get();
    // Without a material the name is empty and falls through to 0, like an unknown name.
    const std::string& name = material ? material->Texture() : std::string();
    if (name == "ring") {
        return 1.0f;
    }
    if (name == "disc") {
        return 2.0f;
    }
    if (name == "blob") {
        return 3.0f;
    }
    return 0.0f;
}

void ProjectorCasts::Collect()
{
    _count = 0;
    for (const Projector* projector : RenderList<Projector>::Items()) {
        // Counts accepted projectors, so one in an unloaded scene takes up no slot.
        if (_count == MaxProjectors) {
            break;
        }
        const Scene* scene = projector->GetSceneObject().GetScene();
        if (!scene || !scene->IsLoaded()) {
            continue;
        }
        const Material* material = projector->GetMaterial().get();
        const Rgba color = material && material->HasColor("_Color") ? material->GetColor("_Color") : Rgba::White;
        const Vec3 forward = projector->GetTransform().Forward();
        _matrices[_count] = FrustumMatrix(*projector);
        _colors[_count] = {color.r, color.g, color.b, color.a};
        // The picture's number travels in w, which the direction does not need.
        _axes[_count] = {forward.x, forward.y, forward.z, PictureKind(*projector)};
        _ignore[_count] = projector->IgnoreLayers().Mask();
        ++_count;
    }
}

void ProjectorCasts::Bind() const
{
    // Sent even when zero, because a uniform keeps its value and the last frame's projectors would
    // otherwise still be cast.
    glUniform1i(_countUniform, _count);
    if (_count == 0) {
        return;
    }
    // The arrays are contiguous, so a pointer to the first element serves for all _count entries.
    glUniformMatrix4fv(_matrixUniform, _count, GL_FALSE, glm::value_ptr(_matrices[0]));
    glUniform4fv(_colorUniform, _count, glm::value_ptr(_colors[0]));
    glUniform4fv(_axisUniform, _count, glm::value_ptr(_axes[0]));
    glUniform1uiv(_ignoreUniform, _count, _ignore.data());
}

} // namespace Engine
