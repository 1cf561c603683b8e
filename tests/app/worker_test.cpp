#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "app/worker.h"
#include "tests/window_thread.h"

namespace klavion::test {
namespace {

using namespace std::chrono_literals;

TEST(Worker, JobsRunInOrderOffTheCallersThreadAndTheirResultsOnTheDeliveringOne)
{
    app::Worker worker;
    WindowThread window(worker);
    const std::thread::id here = std::this_thread::get_id();
    std::vector<std::thread::id> jobThreads(3), resultThreads(3);
    std::vector<int> results;
    for (int i = 0; i < 3; ++i) {
        worker.Run([&, i]() -> app::Worker::Result {
            jobThreads[static_cast<std::size_t>(i)] = std::this_thread::get_id();
            return [&, i] {
                resultThreads[static_cast<std::size_t>(i)] = std::this_thread::get_id();
                results.push_back(i);
            };
        });
    }
    while (results.size() < 3)
        ASSERT_TRUE(window.DeliverNext()) << "a result never came";
    EXPECT_EQ(results, (std::vector<int>{0, 1, 2}));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(jobThreads[static_cast<std::size_t>(i)], here);
        EXPECT_EQ(resultThreads[static_cast<std::size_t>(i)], here);
    }
    EXPECT_NE(window.WokenOn(), here) << "the wake comes from the worker's thread";
}

TEST(Worker, NothingIsAppliedUntilTheWindowDelivers)
{
    app::Worker worker;
    WindowThread window(worker);
    std::promise<void> ran;
    bool applied = false;
    worker.Run([&]() -> app::Worker::Result {
        ran.set_value();
        return [&] { applied = true; };
    });
    ASSERT_EQ(ran.get_future().wait_for(5s), std::future_status::ready);
    EXPECT_FALSE(applied);
    ASSERT_TRUE(window.DeliverNext());
    EXPECT_TRUE(applied);
}

// What a job holds (an input it opened) is what its result would hand the
// window: ending the worker meanwhile waits for the job, never applies its
// result and lets go of what it holds.
TEST(Worker, EndingDuringAJobWaitsForItAndDropsItsResultUnapplied)
{
    auto worker = std::make_unique<app::Worker>();
    std::promise<void> started;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::atomic<bool> jobDone{false};
    auto held = std::make_shared<int>(0);
    std::weak_ptr<int> watch = held;
    bool applied = false;
    worker->Run([&, held = std::move(held)]() mutable -> app::Worker::Result {
        started.set_value();
        released.wait();
        jobDone = true;
        return [&, held] { applied = true; };
    });
    ASSERT_EQ(started.get_future().wait_for(5s), std::future_status::ready);

    std::thread ender([&] { worker.reset(); });
    // Either way round the end must be safe; most often the end has begun
    // by now and waits.
    std::this_thread::sleep_for(50ms);
    release.set_value();
    ender.join();

    EXPECT_TRUE(jobDone) << "the end did not wait for the job under way";
    EXPECT_FALSE(applied);
    EXPECT_TRUE(watch.expired()) << "what the undelivered result held was kept";
}

}  // namespace
}  // namespace klavion::test
