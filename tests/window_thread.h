#pragma once
// The window's thread as the application's tests play it: the test's own
// thread, to which the worker's wake posts (as a front-end's window would
// be posted to), and which delivers what the worker finished when it asks.
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "app/worker.h"

namespace klavion::test {

class WindowThread {
public:
    explicit WindowThread(app::Worker& worker) : worker_(worker)
    {
        worker.SetWake([this] {
            const std::lock_guard lock(mutex_);
            ++wakes_;
            wokenOn_ = std::this_thread::get_id();
            woken_.notify_all();
        });
    }
    ~WindowThread() { worker_.SetWake({}); }
    WindowThread(const WindowThread&) = delete;
    WindowThread& operator=(const WindowThread&) = delete;

    // Waits for a wake not yet taken (five seconds at most), then delivers
    // what waits; false when none came.
    bool DeliverNext()
    {
        {
            std::unique_lock lock(mutex_);
            if (!woken_.wait_for(lock, std::chrono::seconds(5), [this] { return wakes_ > taken_; }))
                return false;
            taken_ = wakes_;
        }
        worker_.Deliver();
        return true;
    }

    int Wakes()
    {
        const std::lock_guard lock(mutex_);
        return wakes_;
    }
    // The thread the last wake came from.
    std::thread::id WokenOn()
    {
        const std::lock_guard lock(mutex_);
        return wokenOn_;
    }

private:
    app::Worker& worker_;
    std::mutex mutex_;
    std::condition_variable woken_;
    int wakes_ = 0;
    int taken_ = 0;
    std::thread::id wokenOn_;
};

}  // namespace klavion::test
