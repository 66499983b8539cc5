#include "engine/render/gles/SkyPass.h"

#include "engine/render/Material.h"
#include "engine/render/gles/GlesShaders.h"
#include "engine/render/gles/RenderStats.h"

namespace Engine {

SkyPass::SkyPass() : _program("sky", GlesShaders::SkyVertex, GlesShaders::SkyFragment)
{
    _top = _program.Uniform("uTop");
    _bottom = _program.Uniform("uBottom");
    // The triangle's corners come from the vertex number; the array only has to exist.
    glGenVertexArrays(1, &_vertexArray);
}

SkyPass::~SkyPass() { glDeleteVertexArrays(1, &_vertexArray); }

void SkyPass::Draw(const Material& sky, RenderStats& stats)
{
    const Rgba top = sky.GetColor("_BgColor1");
    const Rgba bottom = sky.GetColor("_BgColor3");
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _program.Use();
    glUniform4f(_top, top.r, top.g, top.b, top.a);
    glUniform4f(_bottom, bottom.r, bottom.g, bottom.b, bottom.a);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    ++stats.drawCalls;
}

} // namespace Engine
