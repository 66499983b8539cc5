#include "engine/render/gles/OffscreenContext.h"

namespace Engine {

// A page draws into its canvas only: there is no surfaceless display to render offscreen on.
struct OffscreenContext::Egl {};

std::unique_ptr<OffscreenContext> OffscreenContext::Create(int, int, std::string* whyNot, int)
{
    if (whyNot) {
        *whyNot = "no offscreen rendering in a browser page";
    }
    return nullptr;
}

OffscreenContext::OffscreenContext(int width, int height) : _width(width), _height(height) {}

OffscreenContext::~OffscreenContext() = default;

void OffscreenContext::MakeCurrent() {}

void OffscreenContext::BindPicture() {}

void OffscreenContext::BeginFrame() {}

void OffscreenContext::EndFrame() {}

} // namespace Engine
