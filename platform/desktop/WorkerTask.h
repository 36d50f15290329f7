#pragma once
#include <exception>
#include <functional>
#include <thread>
#include <vector>

#include "platform/Log.h"

/// One piece of start-up work on a thread of its own, beside the main thread. The lines it
/// logs are held and written at Join, on the joining thread, so the log reads as if the work
/// had run there and then; a failure it throws is thrown again from Join.
class WorkerTask {
public:
    /// Starts `work` at once; an empty function makes a task that has nothing to do.
    explicit WorkerTask(std::function<bool()> work);
    /// Waits for the work; lines never joined are dropped, a failure never joined is lost.
    ~WorkerTask();
    WorkerTask(const WorkerTask&) = delete;
    WorkerTask& operator=(const WorkerTask&) = delete;

    /// Waits for the work, writes its lines and returns what it returned (true for no work).
    /// Later calls return the same without writing again.
    bool Join();

private:
    std::thread thread_;
    std::vector<Log::HeldLine> lines_;
    std::exception_ptr failure_;
    bool result_ = true;
    bool joined_ = false;
};
