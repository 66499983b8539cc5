#pragma once

#include "engine/render/IRenderer.h"

#include <cstdint>

namespace Engine {

/// The headless back-end: no window, no GPU, nothing drawn. It only counts the frames it was asked to
/// render, so a headless run can tell its render phase ran.
class NullRenderer : public IRenderer {
public:
    void Render() override { ++_framesRendered; }

    std::uint64_t FramesRendered() const { return _framesRendered; }

private:
    std::uint64_t _framesRendered = 0;
};

} // namespace Engine
