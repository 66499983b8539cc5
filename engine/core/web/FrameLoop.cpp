#include "engine/core/FrameLoop.h"

#include <emscripten.h>

#include <memory>
#include <utility>

namespace Engine {
namespace {

struct Loop {
    FrameLoop::Frame frame;
    std::function<void()> finished;
    double last = 0.0;
};

// The loop that is running; the browser calls OneFrame for it on each animation frame.
std::unique_ptr<Loop>& Current()
{
    static std::unique_ptr<Loop> loop;
    return loop;
}

void OneFrame(void*)
{
    Loop& loop = *Current();
    const double now = emscripten_get_now();
    const auto delta = static_cast<float>((now - loop.last) / 1000.0);
    loop.last = now;
    if (!loop.frame(delta)) {
        emscripten_cancel_main_loop();
        // Moved out first: what finishes may be what the loop's frame holds.
        std::unique_ptr<Loop> ended = std::move(Current());
        if (ended->finished) {
            ended->finished();
        }
    }
}

} // namespace

// The browser paces the frames (requestAnimationFrame): no target rate, no sleeping, which a page
// could not do without freezing.
bool FrameLoop::Run(Frame frame, bool, std::function<void()> finished)
{
    Current() = std::make_unique<Loop>(Loop{std::move(frame), std::move(finished), emscripten_get_now()});
    emscripten_set_main_loop_arg(&OneFrame, nullptr, 0, 0);
    return false;
}

} // namespace Engine
