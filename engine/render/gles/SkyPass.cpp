#include "engine/render/gles/SkyPass.h"

#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/gles/CameraView.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/RenderStats.h"

#include <glm/geometric.hpp>
#include <glm/vec4.hpp>

#include <cmath>

namespace Engine {

SkyPass::SkyPass() : _program("sky", GlesShaders::SkyVertex, GlesShaders::SkyFragment)
{
    _top = _program.Uniform("uTop");
    _bottom = _program.Uniform("uBottom");
    _fogColor = _program.Uniform("uFogColor");
    _horizon = _program.Uniform("uHorizon");
    // The triangle's corners come from the vertex number; the array only has to exist.
    glGenVertexArrays(1, &_vertexArray);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &_vertexArray); }

float SkyPass::HorizonHeight(const CameraView& view)
{
    // The view matrix's third row is the way the eye looks. The horizon is where level directions meet
    // the screen: take the level direction straight ahead as a point at infinity (w = 0) and project it.
    const glm::vec3 forward(view.view[0][2], view.view[1][2], view.view[2][2]);
    const glm::vec3 level(forward.x, 0.0f, forward.z);
    if (glm::length(level) < 1e-4f) {
        // Looking straight down (or up): the horizon is off screen above (or below).
        return forward.y < 0.0f ? 2.0f : -1.0f;
    }
    const glm::vec4 clip = view.viewProjection * glm::vec4(glm::normalize(level), 0.0f);
    if (clip.w < 1e-6f) {
        return forward.y < 0.0f ? 2.0f : -1.0f;
    }
    return clip.y / clip.w * 0.5f + 0.5f;
}

void SkyPass::Draw(const Material& sky, const CameraView& view, const RenderSettings& settings, RenderStats& stats)
{
    const Rgba top = sky.GetColor("_BgColor1");
    const Rgba bottom = sky.GetColor("_BgColor3");
    const Rgba fog = settings.fogColor;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _program.Use();
    glUniform4f(_top, top.r, top.g, top.b, top.a);
    glUniform4f(_bottom, bottom.r, bottom.g, bottom.b, bottom.a);
    glUniform3f(_fogColor, fog.r, fog.g, fog.b);
    glUniform2f(_horizon, HorizonHeight(view), settings.fogEnabled ? 1.0f : 0.0f);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

} // namespace Engine
