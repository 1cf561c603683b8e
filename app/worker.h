#pragma once
// Work that may wait for a sound server or another process (opening a MIDI
// input, which may start the JACK port process and wait for its client), done
// on a thread of its own so that the window's thread never waits for it.
// Jobs run one at a time, in the order given; each gives back what the
// window's thread does with its result. The worker calls the wake from its
// thread once a result waits; the front-end posts that to its window's
// thread, which calls Deliver() when its turn comes (as the MIDI input's keys
// reach the window).
//
// Threads: Run() and Deliver() the window's thread; SetWake() any thread;
// jobs and the wake the worker's thread.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace klavion::app {

class Worker {
public:
    // What the window's thread does with a job's result.
    using Result = std::function<void()>;
    // Runs on the worker's thread; must not touch what the window's thread
    // owns, only what it was given.
    using Job = std::function<Result()>;
    using Wake = std::function<void()>;

    Worker() = default;
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;
    // Waits for the job under way, which its own timeouts bound (a server
    // that does not answer: seconds at most); drops the jobs not started and
    // the results not delivered, without running them (dropping a result
    // closes what it opened).
    ~Worker();

    // Empty: nobody to wake (the window has gone). The front-end clears it
    // before what the wake posts to goes.
    void SetWake(Wake wake);

    void Run(Job job);
    // Does what the results waiting say, in order.
    void Deliver();

private:
    void Loop();

    std::mutex mutex_;
    std::condition_variable jobsWaiting_;
    std::deque<Job> jobs_;
    std::deque<Result> results_;
    Wake wake_;
    bool ending_ = false;
    // Started with the first job, so that a program that opens nothing in
    // the background has no thread for it.
    std::thread thread_;
};

}  // namespace klavion::app
