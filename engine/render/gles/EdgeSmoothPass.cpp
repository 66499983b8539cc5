/*
 * Holds an off-screen colour and depth target and the full-screen pass that copies it out. Begin
 * points drawing at the target, the caller draws the scene and then binds the destination
 * framebuffer, and Draw samples the colour texture into it. Draw relies on the size and texture
 * Begin set up, so Begin has to come first.
 */
#include "engine/render/gles/EdgeSmoothPass.h"

#include "engine/render/gles/GlesShaders.h"

namespace Engine {

EdgeSmoothPass::EdgeSmoothPass() : _program("edge smoothing", GlesShaders::EdgeSmoothVertex, GlesShaders::EdgeSmoothFragment)
{
    _texel = _program.Uniform("uTexel");
    // glUniform acts on the program in use, so the program is bound first. The sampler keeps unit
    // 0 from here on, and Draw only has to bind the texture there.
    _program.Use();
    glUniform1i(_program.Uniform("uPicture"), 0);
    // The triangle's corners come from the vertex number; the array only has to exist.
    glGenVertexArrays(1, &_vertexArray);
}

EdgeSmoothPass::~EdgeSmoothPass()
{
    Free();
    glDeleteVertexArrays(1, &_vertexArray);
}

// GL ignores the name 0 when deleting, so this may run before anything was allocated. Zeroing the
// names and size makes the next Begin allocate again.
void EdgeSmoothPass::Free()
{
    glDeleteFramebuffers(1, &_framebuffer);
    glDeleteTextures(1, &_colorTexture);
    glDeleteRenderbuffers(1, &_depthBuffer);
    _framebuffer = _colorTexture = _depthBuffer = 0;
    _width = _height = 0;
}

void EdgeSmoothPass::Allocate(int width, int height)
{
    Free();
    glGenTextures(1, &_colorTexture);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    // This storage cannot be resized, so a new size needs a new texture.
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, width, height);
    // Bilinear: the edge search reads between pixels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
    glGenRenderbuffers(1, &_depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, _depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    glGenFramebuffers(1, &_framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _colorTexture, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, _depthBuffer);
    _width = width;
    _height = height;
}

void EdgeSmoothPass::Begin(int width, int height)
{
    if (width != _width || height != _height || _framebuffer == 0) {
        Allocate(width, height);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _framebuffer);
    glViewport(0, 0, width, height);
}

void EdgeSmoothPass::Draw()
{
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    _program.Use();
    // The size of one pixel in texture coordinates: an 800 pixel width gives 0.00125.
    glUniform2f(_texel, 1.0f / static_cast<float>(_width), 1.0f / static_cast<float>(_height));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _colorTexture);
    glBindVertexArray(_vertexArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    // Unbound so the texture is not still set for sampling when the next Begin renders into it.
    glBindTexture(GL_TEXTURE_2D, 0);
    glDepthMask(GL_TRUE);
}

} // namespace Engine
