/*
 * Owns a coroutine frame until Release hands it over, turns an escaped exception into a log line,
 * and answers RoutineHandle queries through the current scheduler.
 */
#include "engine/routine/FrameRoutine.h"

#include "engine/log/Log.h"
#include "engine/routine/RoutineScheduler.h"

#include <exception>
#include <string>

namespace Engine {

void FrameRoutine::promise_type::unhandled_exception()
{
    // A routine that throws ends there; the frame loop goes on.
    try {
        // Rethrown only so the catch clauses can sort it by type; returning normally lets the
        // coroutine reach its final suspend, where the scheduler sees done().
        std::rethrow_exception(std::current_exception());
    } catch (const std::exception& e) {
        Log::Error(std::string("Frame routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Frame routine ended by an unknown exception");
    }
}

FrameRoutine& FrameRoutine::operator=(FrameRoutine&& other) noexcept
{
    if (this != &other) {
        if (_handle) {
            _handle.destroy();
        }
        _handle = std::exchange(other._handle, {});
    }
    return *this;
}

FrameRoutine::~FrameRoutine()
{
    if (_handle) {
        _handle.destroy();
    }
}

bool RoutineHandle::IsRunning() const
{
    RoutineScheduler* scheduler = RoutineScheduler::Current();
    return scheduler && scheduler->IsRunning(*this);
}

} // namespace Engine
