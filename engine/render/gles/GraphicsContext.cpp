/*
 * Covers what window and offscreen contexts share: choosing a sample count, recording what the
 * frame got, and reading back pixels and driver strings. SamplesFor judges by the current
 * context's GL_RENDERER string. SetSampling stores the count obtained, which also settles whether
 * the renderer smooths edges itself.
 */
#include "engine/render/gles/GraphicsContext.h"

#include "engine/render/gles/GlesApi.h"

namespace Engine {

std::vector<std::uint8_t> GraphicsContext::ReadPixels()
{
    BindPicture();
    const int width = Width();
    const int height = Height();
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    // Rows are tightly packed: a width that is not a multiple of four must not get padding.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return rgba;
}

bool GraphicsContext::IsSoftwareRenderer(std::string_view renderer)
{
    for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "swrast"}) {
        if (renderer.find(name) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

int GraphicsContext::SamplesFor(int asked)
{
    if (asked != AutoSamples) {
        return asked > 1 ? asked : 1;
    }
    const GLubyte* renderer = glGetString(GL_RENDERER);
    // A null renderer string counts as a GPU, so the result is then GpuSamples.
    const bool software = renderer && IsSoftwareRenderer(reinterpret_cast<const char*>(renderer));
    return software ? 1 : GpuSamples;
}

void GraphicsContext::SetSampling(int samples, bool askedAuto)
{
    _samples = samples > 1 ? samples : 1;
    // Asked for auto and given 1 sample, this is true; given 4, false. An explicit request for 1
    // stays unsmoothed.
    _smoothsEdges = askedAuto && _samples == 1;
}

std::string GraphicsContext::Describe()
{
    MakeCurrent();
    auto text = [](GLenum name) {
        const GLubyte* value = glGetString(name);
        return value ? std::string(reinterpret_cast<const char*>(value)) : std::string("?");
    };
    return text(GL_VERSION) + ", " + text(GL_RENDERER);
}

} // namespace Engine
