#include "app/worker.h"

#include <utility>

namespace klavion::app {

Worker::~Worker()
{
    {
        const std::lock_guard lock(mutex_);
        ending_ = true;
        jobs_.clear();
        wake_ = {};
    }
    jobsWaiting_.notify_one();
    if (thread_.joinable())
        thread_.join();
    // What the undelivered results hold (an input that opened) closes here.
    results_.clear();
}

void Worker::SetWake(Wake wake)
{
    const std::lock_guard lock(mutex_);
    wake_ = std::move(wake);
}

void Worker::Run(Job job)
{
    {
        const std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    if (!thread_.joinable())
        thread_ = std::thread([this] { Loop(); });
    jobsWaiting_.notify_one();
}

void Worker::Deliver()
{
    for (;;) {
        Result result;
        {
            const std::lock_guard lock(mutex_);
            if (results_.empty())
                return;
            result = std::move(results_.front());
            results_.pop_front();
        }
        // Without the lock: a result may start another job.
        if (result)
            result();
    }
}

void Worker::Loop()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        jobsWaiting_.wait(lock, [this] { return ending_ || !jobs_.empty(); });
        if (ending_)
            return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        Result result = job();
        lock.lock();
        results_.push_back(std::move(result));
        // Under the lock, so that the wake is not cleared (its window gone)
        // while it runs; it only posts.
        if (wake_)
            wake_();
    }
}

}  // namespace klavion::app
