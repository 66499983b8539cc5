/*
 * Keeps started coroutines in a vector of records and resumes each when the phase it waits for
 * comes round. Start appends a record and runs the first pass; when the coroutine suspends, Park
 * copies the wait out of its promise and stamps a mark, the count of the frame, step or
 * end-of-frame pass at that moment. The phase calls go through ResumeWhere, which takes records
 * whose mark is below the present count. While _passDepth is above zero, stopped records are only
 * marked, so indices hold; Compact erases them later.
 */
#include "engine/routine/RoutineScheduler.h"

#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"

#include <algorithm>

namespace Engine {
namespace {
RoutineScheduler* g_current = nullptr;
}

RoutineScheduler::RoutineScheduler() { g_current = this; }

RoutineScheduler::~RoutineScheduler()
{
    // Runs while g_current is still set, so locals torn down here can still query their handles.
    StopAll();
    // A scheduler built later may have taken the place already; its pointer must stay.
    if (g_current == this) {
        g_current = nullptr;
    }
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

RoutineHandle RoutineScheduler::Start(Component& host, FrameRoutine routine)
{
    // From here the frame has no RAII owner: each path must destroy it or store it in a record.
    FrameRoutine::Handle coroutine = routine.Release();
    if (!coroutine) {
        return {};
    }
    if (!host.GetSceneObject().ActiveInHierarchy() || !host.IsAlive()) {
        Log::Error("Frame routine not started: its host '" + host.GetSceneObject().Name() + "' is inactive");
        coroutine.destroy();
        return {};
    }
    Record record;
    // Incremented first, so ids start at 1 and 0 stays the empty handle.
    record.id = ++_nextId;
    record.coroutine = coroutine;
    record.host = &host;
    record.hostId = host.Id();
    _records.push_back(record);
    // Taken before the first pass, which may end the routine and so mark or move its record.
    RoutineHandle handle{record.id};
    Resume(_records.size() - 1);
    return handle;
}

void RoutineScheduler::Resume(std::size_t index)
{
    FrameRoutine::Handle coroutine = _records[index].coroutine;
    // Tells Stop and StopAll not to destroy a coroutine that is still on the call stack.
    _records[index].running = true;
    ++_passDepth;
    coroutine.resume();
    --_passDepth;
    // The routine may have started others, so the vector may have moved: find the record again by index,
    // which stays valid because records are only appended or marked while a pass runs.
    Record& record = _records[index];
    record.running = false;
    // The final suspend keeps a finished frame allocated, so it needs destroying just like a
    // stopped one.
    if (record.stopped || coroutine.done()) {
        Finish(record);
        return;
    }
    Park(record);
    if (_passDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::Park(Record& record)
{
    auto& promise = record.coroutine.promise();
    record.wait = promise.wait;
    switch (record.wait) {
    case RoutineWait::NextFrame:
    case RoutineWait::Until:
        // Parked in frame 10, the mark is 10: ResumeFrame passes it over in frame 10 and takes it
        // in frame 11.
        record.mark = Time::FrameCount();
        break;
    case RoutineWait::EndOfFrame:
        // Parked after 7 passes, the mark is 7 and the coming pass, number 8, resumes it; parked
        // during pass 8, it waits for pass 9.
        record.mark = _endOfFramePasses;
        break;
    case RoutineWait::FixedStep:
        record.mark = Time::FixedStepCount();
        break;
    case RoutineWait::Seconds:
        record.mark = Time::FrameCount();
        // At time 12.0, Seconds(0.5) gives 12.5, and the first later frame at or past that resumes
        // it. The frame mark holds back even a wait of 0 seconds.
        record.wakeTime = Time::TimeSinceStart() + promise.seconds;
        break;
    case RoutineWait::RealSeconds:
        record.mark = Time::FrameCount();
        record.wakeTime = Time::UnscaledTimeSinceStart() + promise.seconds;
        break;
    case RoutineWait::None:
        // A bare co_await of something else: treat it as a wait for the next frame.
        record.wait = RoutineWait::NextFrame;
        record.mark = Time::FrameCount();
        break;
    }
}

void RoutineScheduler::Finish(Record& record)
{
    // The record may move while the coroutine's locals are destroyed: touch it only before that.
    FrameRoutine::Handle coroutine = record.coroutine;
    // Cleared and marked before destroy(), so a Stop call from a local's destructor finds nothing
    // left to destroy.
    record.coroutine = {};
    record.stopped = true;
    if (coroutine) {
        coroutine.destroy();
    }
}

void RoutineScheduler::Stop(RoutineHandle routine)
{
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (_records[i].id == routine.id && !_records[i].stopped) {
            _records[i].stopped = true;
            // A routine that stops itself is torn down when its pass returns.
            if (!_records[i].running) {
                Finish(_records[i]);
            }
            return;
        }
    }
}

bool RoutineScheduler::IsRunning(RoutineHandle routine) const
{
    if (routine.id == 0) {
        return false;
    }
    for (const Record& record : _records) {
        if (record.id == routine.id) {
            return !record.stopped;
        }
    }
    // Erased records end up here, so a handle to a routine long ended simply reads as not running.
    return false;
}

void RoutineScheduler::StopHostedBy(const Component& host)
{
    // By index: tearing a routine down runs its destructors, which may start others.
    for (std::size_t i = 0; i < _records.size(); ++i) {
        // The id is compared too, because a new component may sit at the address of a destroyed
        // one.
        if (_records[i].host == &host && _records[i].hostId == host.Id()) {
            Stop(RoutineHandle{_records[i].id});
        }
    }
}

void RoutineScheduler::StopOnObject(const SceneObject& object)
{
    for (std::size_t i = 0; i < _records.size(); ++i) {
        const Record& record = _records[i];
        // The liveness test must come before the host pointer is followed, as the host may be
        // gone.
        if (!record.stopped && Object::IsAlive(record.hostId) && &record.host->GetSceneObject() == &object) {
            Stop(RoutineHandle{record.id});
        }
    }
}

void RoutineScheduler::StopAll()
{
    for (std::size_t i = 0; i < _records.size(); ++i) {
        if (!_records[i].stopped) {
            _records[i].stopped = true;
            // A running routine is only marked; Resume finishes it once control returns there.
            if (!_records[i].running) {
                Finish(_records[i]);
            }
        }
    }
    if (_passDepth == 0) {
        Compact();
    }
}

std::size_t RoutineScheduler::RunningCount() const
{
    return static_cast<std::size_t>(
        std::count_if(_records.begin(), _records.end(), [](const Record& r) { return !r.stopped; }));
}

void RoutineScheduler::Compact()
{
    std::erase_if(_records, [](const Record& r) { return r.stopped && !r.running; });
}

template <class Ready>
void RoutineScheduler::ResumeWhere(RoutineWait wait, Ready ready)
{
    // Raised for the whole loop, so the Resume calls inside it do not compact and shift the
    // records still to be visited.
    ++_passDepth;
    // Routines started during the pass ran their first pass already and wait for a later one.
    const std::size_t count = _records.size();
    for (std::size_t i = 0; i < count; ++i) {
        Record& record = _records[i];
        if (record.stopped || record.running) {
            continue;
        }
        // The frame phase also serves timed and conditional waits; ready then decides whether each
        // one is due.
        bool mine = record.wait == wait ||
                    (wait == RoutineWait::NextFrame &&
                     (record.wait == RoutineWait::Seconds || record.wait == RoutineWait::RealSeconds ||
                      record.wait == RoutineWait::Until));
        if (!mine || !ready(record)) {
            continue;
        }
        // With its host gone, the routine is destroyed instead of being resumed against a dead
        // component.
        if (!Object::IsAlive(record.hostId)) {
            Finish(record);
            continue;
        }
        Resume(i);
    }
    --_passDepth;
    if (_passDepth == 0) {
        Compact();
    }
}

void RoutineScheduler::ResumeFixedStep()
{
    const std::uint64_t step = Time::FixedStepCount();
    ResumeWhere(RoutineWait::FixedStep, [step](const Record& r) { return r.mark < step; });
}

void RoutineScheduler::ResumeFrame()
{
    const std::uint64_t frame = Time::FrameCount();
    const double time = Time::TimeSinceStart();
    const double realTime = Time::UnscaledTimeSinceStart();
    ResumeWhere(RoutineWait::NextFrame, [=](const Record& r) {
        // Checked first, so a condition is not called in the frame its routine parked in.
        if (r.mark >= frame) {
            return false;
        }
        switch (r.wait) {
        case RoutineWait::Seconds:
            return time >= r.wakeTime;
        case RoutineWait::RealSeconds:
            return realTime >= r.wakeTime;
        case RoutineWait::Until: {
            auto& condition = r.coroutine.promise().condition;
            // An empty std::function counts as true; calling it would throw.
            return !condition || condition();
        }
        default:
            return true;
        }
    });
}

void RoutineScheduler::ResumeEndOfFrame()
{
    const std::uint64_t pass = ++_endOfFramePasses;
    ResumeWhere(RoutineWait::EndOfFrame, [pass](const Record& r) { return r.mark < pass; });
}

} // namespace Engine
