/*
 * Runs one stored job on a thread that the first Post starts: Post raises pending_, the loop in
 * Work trades it for running_ and calls the job unlocked, and WaitIdle sleeps until both flags are
 * down.
 */
#include "engine/net/JobWorker.h"

#include <utility>

namespace Engine {

JobWorker::JobWorker(std::function<void()> job) : job_(std::move(job)) {}

JobWorker::~JobWorker()
{
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable())
        thread_.join();
}

void JobWorker::Post()
{
    std::unique_lock lock(mutex_);
    pending_ = true;
    if (!thread_.joinable()) {
        try {
            thread_ = std::thread([this] { Work(); });
        } catch (...) {
            // Left set, this would make WaitIdle block forever on a job no thread will take.
            pending_ = false;
            throw;
        }
    }
    lock.unlock();
    wake_.notify_one();
}

void JobWorker::WaitIdle()
{
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return !pending_ && !running_; });
}

bool JobWorker::Busy() const
{
    std::lock_guard lock(mutex_);
    return pending_ || running_;
}

void JobWorker::Work()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return pending_ || quit_; });
        if (!pending_)
            return;
        pending_ = false;
        // Both flags change under one hold of the lock, so WaitIdle cannot mistake the handover
        // for idle.
        running_ = true;
        lock.unlock();
        job_();
        lock.lock();
        running_ = false;
        idle_.notify_all();
    }
}

} // namespace Engine
