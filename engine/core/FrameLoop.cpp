#include "engine/core/FrameLoop.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace Engine {
namespace {

// Where the game sets no target frame rate and the swap does not wait for the display.
constexpr int FallbackFrameRate = 60;

} // namespace

bool FrameLoop::Run(Frame frame, bool syncsToDisplay, std::function<void()> finished)
{
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto deadline = last;
    for (;;) {
        const auto now = Clock::now();
        const bool goOn = frame(std::chrono::duration<float>(now - last).count());
        last = now;
        if (!goOn) {
            break;
        }
        // A swap that waits for the display paces the loop already, unless the game asks for a rate.
        const int target = Time::TargetFrameRate();
        if (target > 0 || !syncsToDisplay) {
            const auto period = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / (target > 0 ? target : FallbackFrameRate)));
            // After a stall, start afresh rather than racing to catch up.
            deadline = std::max(deadline + period, Clock::now() - period);
            std::this_thread::sleep_until(deadline);
        }
    }
    if (finished) {
        finished();
    }
    return true;
}

} // namespace Engine
