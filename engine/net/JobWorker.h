#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace Engine {

/// One thread that runs the same job each time it is posted, started by the first Post and kept, so
/// something asked again and again (a look-up, a ping) makes no thread and no allocation per run. The
/// owner hands the job its inputs while the worker is idle (after WaitIdle), so the job reads them
/// without a lock. Declare it after everything the job touches: it joins when destroyed.
class JobWorker {
public:
    explicit JobWorker(std::function<void()> job);
    /// A job already posted still runs first.
    ~JobWorker();
    JobWorker(const JobWorker&) = delete;
    JobWorker& operator=(const JobWorker&) = delete;

    /// Runs the job once on the worker. Call while idle. Throws if the thread cannot be started; then
    /// nothing is posted and the next Post tries again.
    void Post();
    /// Until no job is posted or running.
    void WaitIdle();
    /// Whether a job is posted or running.
    bool Busy() const;

private:
    void Work();

    std::function<void()> job_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; // a job was posted, or the end
    std::condition_variable idle_; // the job ran
    bool pending_ = false;
    bool running_ = false;
    bool quit_ = false;
    std::thread thread_;
};

} // namespace Engine
