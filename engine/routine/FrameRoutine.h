#pragma once

#include "engine/routine/Coroutine.h"
#include "engine/routine/RoutineFramePool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>

namespace Engine {

/// What a suspended routine waits for.
enum class RoutineWait { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Until };

/// A frame routine: a C++20 coroutine that runs over several frames. Write it as a function returning
/// FrameRoutine that co_awaits NextFrame(), EndOfFrame(), FixedStep(), Seconds(t) or RealSeconds(t), and
/// start it with Component::StartRoutine.
class FrameRoutine {
public:
    struct promise_type {
        RoutineWait wait = RoutineWait::None;
        double seconds = 0.0;
        std::function<bool()> condition;

        FrameRoutine get_return_object()
        {
            return FrameRoutine(Coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        // The scheduler runs the first pass itself, inside the start call.
        Coro::suspend_always initial_suspend() noexcept { return {}; }
        Coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        // Frames come from a free list, so starting a routine every step allocates nothing.
        static void* operator new(std::size_t size) { return RoutineFramePool::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RoutineFramePool::Release(frame, size); }
    };
    using Handle = Coro::coroutine_handle<promise_type>;

    FrameRoutine(FrameRoutine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    FrameRoutine& operator=(FrameRoutine&& other) noexcept;
    FrameRoutine(const FrameRoutine&) = delete;
    FrameRoutine& operator=(const FrameRoutine&) = delete;
    ~FrameRoutine();

    /// Hands the coroutine to the scheduler, which then owns it.
    Handle Release() { return std::exchange(_handle, {}); }

private:
    explicit FrameRoutine(Handle handle) : _handle(handle) {}
    Handle _handle;
};

/// Identifies a started routine; copies refer to the same routine. Empty until a routine is started.
struct RoutineHandle {
    std::uint64_t id = 0;
    /// True while the routine has neither ended nor been stopped.
    bool IsRunning() const;
    explicit operator bool() const { return id != 0; }
};

namespace Detail {
struct WaitAwaiter {
    RoutineWait wait;
    double seconds = 0.0;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameRoutine::Handle handle)
    {
        handle.promise().wait = wait;
        handle.promise().seconds = seconds;
        handle.promise().condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};
} // namespace Detail

/// Resumes after the updates of the next frame.
inline Detail::WaitAwaiter NextFrame() { return {RoutineWait::NextFrame, 0.0, {}}; }
/// Resumes after this frame has been rendered (the next frame's, if awaited during that phase).
inline Detail::WaitAwaiter EndOfFrame() { return {RoutineWait::EndOfFrame, 0.0, {}}; }
/// Resumes after the FixedUpdate of the next physics step, before the step itself.
inline Detail::WaitAwaiter FixedStep() { return {RoutineWait::FixedStep, 0.0, {}}; }
/// Resumes once `seconds` of scaled time have passed (never in the same frame).
inline Detail::WaitAwaiter Seconds(double seconds) { return {RoutineWait::Seconds, seconds, {}}; }
/// Resumes once `seconds` of real time have passed, whatever the time scale.
inline Detail::WaitAwaiter RealSeconds(double seconds) { return {RoutineWait::RealSeconds, seconds, {}}; }
/// Resumes at the first frame whose update phase finds the condition true.
inline Detail::WaitAwaiter WaitUntil(std::function<bool()> condition)
{
    return {RoutineWait::Until, 0.0, std::move(condition)};
}

} // namespace Engine
