#pragma once

#include "engine/render/gles/GlesProgram.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include <array>
#include <cstdint>

namespace Engine {

class Projector;

/// The projectors of one frame as the lit mesh shader takes them: each one's world-to-frustum matrix,
/// colour, casting axis, picture and ignored layers. The lit shader blends the picture over every lit
/// surface inside a frustum, so a marker costs no extra draw call.
class ProjectorCasts {
public:
    /// At most this many projectors cast at once; later ones in the render list are left out.
    static constexpr int MaxProjectors = 4;

    /// Looks up the uniforms in the mesh program.
    explicit ProjectorCasts(const GlesProgram& meshProgram);

    /// Gathers the enabled projectors of the loaded scenes.
    void Collect();
    /// Sets the uniforms on the mesh program, which must be in use.
    void Bind() const;

    int Count() const { return _count; }

    /// The matrix taking world points into the projector's frustum ([-1, 1] on every axis inside).
    static glm::mat4 FrustumMatrix(const Projector& projector);
    /// The procedural picture a projector's material names in its texture: "ring", "disc", "blob" (a
    /// soft shadow), anything else the landing marker (a ring round a dot, both with a dark rim).
    static float PictureKind(const Projector& projector);

private:
    int _count = 0;
    std::array<glm::mat4, MaxProjectors> _matrices{};
    std::array<glm::vec4, MaxProjectors> _colors{};
    std::array<glm::vec4, MaxProjectors> _axes{};
    std::array<std::uint32_t, MaxProjectors> _ignore{};
    GLint _countUniform = -1;
    GLint _matrixUniform = -1;
    GLint _colorUniform = -1;
    GLint _axisUniform = -1;
    GLint _ignoreUniform = -1;
};

} // namespace Engine
