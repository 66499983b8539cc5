/*
 * Uploads each effect's particles as one instance record apiece and draws them as four-vertex
 * strips. The constructor fixes the attribute layout in a vertex array, and Draw refills the
 * single buffer behind it for each effect in turn. Shared uniforms and blend state are set when
 * the first drawable effect turns up and undone after the last, so a frame without particles
 * touches no GL state.
 */
#include "engine/render/gles/ParticlePass.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleEffect.h"
#include "engine/render/RenderList.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/RenderStats.h"
#include "engine/scene/Scene.h"

#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace Engine {

ParticlePass::ParticlePass() : _program("particle", GlesShaders::ParticleVertex, GlesShaders::ParticleFragment)
{
    _viewProjection = _program.Uniform("uViewProjection");
    _cameraPosition = _program.Uniform("uCameraPosition");
    _cameraRight = _program.Uniform("uCameraRight");
    _cameraUp = _program.Uniform("uCameraUp");
    _tint = _program.Uniform("uTint");
    _fogColor = _program.Uniform("uFogColor");
    _fog = _program.Uniform("uFog");

    glGenVertexArrays(1, &_vertexArray);
    glGenBuffers(1, &_buffer);
    glBindVertexArray(_vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, _buffer);
    constexpr GLsizei stride = sizeof(Quad);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Quad, centerSize)));
    // A divisor of 1 advances the attribute once per instance, so all four corners read the same
    // particle. With no per-vertex attribute, the corners differ only by their vertex index.
    glVertexAttribDivisor(0, 1);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(Quad, color)));
    glVertexAttribDivisor(1, 1);
    glBindVertexArray(0);
}

ParticlePass::~ParticlePass()
{
    glDeleteBuffers(1, &_buffer);
    glDeleteVertexArrays(1, &_vertexArray);
}

void ParticlePass::Draw(const CameraView& view, const RenderSettings& settings, RenderStats& stats)
{
    bool begun = false;
    for (ParticleEffect* effect : RenderList<ParticleEffect>::Items()) {
        const Scene* scene = effect->GetSceneObject().GetScene();
        const std::span<const Particle> particles = effect->Particles();
        // Effects with nothing alive, or outside a loaded scene, are passed over before any GL
        // work.
        if (particles.empty() || !scene || !scene->IsLoaded()) {
            continue;
        }
        if (!begun) {
            begun = true;
            _program.Use();
            glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, glm::value_ptr(view.viewProjection));
            glUniform3f(_cameraPosition, view.position.x, view.position.y, view.position.z);
            glUniform3f(_cameraRight, view.right.x, view.right.y, view.right.z);
            glUniform3f(_cameraUp, view.up.x, view.up.y, view.up.z);
            const Rgba fog = settings.fogColor;
            glUniform3f(_fogColor, fog.r, fog.g, fog.b);
            glUniform3f(_fog, settings.fogStart, settings.fogEnd, settings.fogEnabled ? 1.0f : 0.0f);
            glEnable(GL_DEPTH_TEST);
            // Particles are still hidden by nearer geometry, but do not hide one another through
            // the depth buffer.
            glDepthMask(GL_FALSE);
            glDisable(GL_CULL_FACE);
            glEnable(GL_BLEND);
            // Alpha has its own factors so that an opaque target stays opaque: source alpha 0.5
            // over 1 gives 0.5 + 1 × 0.5 = 1, where the colour factors would give 0.25 + 0.5 =
            // 0.75.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glBindVertexArray(_vertexArray);
            // The vertex array does not record this binding, and glBufferData below needs it.
            glBindBuffer(GL_ARRAY_BUFFER, _buffer);
        }
        // Clearing keeps the vector's capacity, so effects and later frames reuse the memory.
        _quads.clear();
        for (const Particle& p : particles) {
            _quads.push_back({{p.position.x, p.position.y, p.position.z, p.size}, {p.color.r, p.color.g, p.color.b, p.color.a}});
        }
        const Material* material = effect->GetMaterial().get();
        const Rgba tint = material && material->HasColor("_Color") ? material->GetColor("_Color") : Rgba::White;
        glUniform4f(_tint, tint.r, tint.g, tint.b, tint.a);
        // Replaces the buffer's whole storage, so an earlier effect's draw keeps the data it was
        // issued with. The attribute pointers name the buffer and its offsets, so they remain
        // valid.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_quads.size() * sizeof(Quad)), _quads.data(),
                     GL_STREAM_DRAW);
        glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(_quads.size()));
        ++stats.drawCalls;
        stats.particles += static_cast<int>(_quads.size());
    }
    if (begun) {
        glBindVertexArray(0);
        glDisable(GL_BLEND);
        // Depth writes must come back on, since the mask also blocks glClear from clearing depth.
        glDepthMask(GL_TRUE);
    }
}

} // namespace Engine
