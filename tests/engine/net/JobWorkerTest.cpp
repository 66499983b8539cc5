/*
 * Checks that jobs posted to a JobWorker run on a thread other than the caller's, that WaitIdle
 * returns after the job has finished, and that destruction does not drop a posted job.
 */
#include "engine/net/JobWorker.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace Engine {
namespace {

TEST(JobWorker, APostedJobRunsOnTheOneThreadAndWaitIdleWaitsForIt)
{
    std::atomic<int> runs{0};
    // Not atomic: the worker writes it before WaitIdle returns and the test reads it afterwards.
    std::thread::id ran;
    JobWorker worker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        ran = std::this_thread::get_id();
        ++runs;
    });
    EXPECT_FALSE(worker.Busy());
    for (int i = 1; i <= 3; ++i) {
        worker.Post();
        worker.WaitIdle();
        EXPECT_EQ(runs.load(), i);
        EXPECT_FALSE(worker.Busy());
    }
    EXPECT_NE(ran, std::this_thread::get_id());
}

TEST(JobWorker, AJobPostedBeforeTheEndStillRuns)
{
    std::atomic<int> runs{0};
    {
        JobWorker worker([&] { ++runs; });
        worker.Post();
    }
    EXPECT_EQ(runs.load(), 1);
}

} // namespace
} // namespace Engine
