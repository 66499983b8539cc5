#include "engine/net/JobWorker.h"

#include <utility>

namespace Engine {

// A page without shared memory has no threads: a posted job runs at once, inside Post.

JobWorker::JobWorker(std::function<void()> job) : job_(std::move(job)) {}

JobWorker::~JobWorker() = default;

void JobWorker::Post()
{
    running_ = true;
    job_();
    running_ = false;
}

void JobWorker::WaitIdle() {}

bool JobWorker::Busy() const { return running_; }

void JobWorker::Work() {}

} // namespace Engine
