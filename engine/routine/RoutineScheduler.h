#pragma once

#include "engine/routine/FrameRoutine.h"
#include "engine/scene/Object.h"

#include <cstdint>
#include <vector>

namespace Engine {

class Component;
class SceneObject;

/// Runs the frame routines of one world and resumes each in the frame phase it waits for.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine's first pass now; it is then hosted by `host`.
    RoutineHandle Start(Component& host, FrameRoutine routine);
    void Stop(RoutineHandle routine);
    bool IsRunning(RoutineHandle routine) const;
    void StopHostedBy(const Component& host);
    void StopOnObject(const SceneObject& object);
    void StopAll();
    std::size_t RunningCount() const;

    /// Frame phases.
    void ResumeFixedStep();
    void ResumeFrame();
    void ResumeEndOfFrame();

    /// The scheduler of the current world, if any.
    static RoutineScheduler* Current();

private:
    struct Record {
        std::uint64_t id = 0;
        FrameRoutine::Handle coroutine;
        const Component* host = nullptr;
        ObjectId hostId;
        RoutineWait wait = RoutineWait::None;
        std::uint64_t mark = 0;
        double wakeTime = 0.0;
        bool running = false;
        bool stopped = false;
    };

    void Resume(std::size_t index);
    void Park(Record& record);
    void Finish(Record& record);
    void Compact();
    template <class Ready>
    void ResumeWhere(RoutineWait wait, Ready ready);

    std::vector<Record> _records;
    std::uint64_t _nextId = 0;
    std::uint64_t _endOfFramePasses = 0;
    int _passDepth = 0;
};

} // namespace Engine
