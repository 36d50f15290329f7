/*
 * Runs a function on its own thread, which alone touches the result, failure and held lines until
 * a join makes them readable here.
 */
#include "platform/desktop/WorkerTask.h"

#include <utility>

WorkerTask::WorkerTask(std::function<bool()> work) {
    if (!work) return;
    thread_ = std::thread([this, work = std::move(work)] {
        Log::HoldThisThread(&lines_);
        try {
            result_ = work();
        } catch (...) {
            failure_ = std::current_exception();
        }
        Log::HoldThisThread(nullptr);
    });
}

WorkerTask::~WorkerTask() {
    if (thread_.joinable()) thread_.join();
}

bool WorkerTask::Join() {
    if (joined_) return result_;
    if (thread_.joinable()) thread_.join();
    joined_ = true;
    Log::WriteHeld(lines_);
    lines_.clear();
    if (failure_) {
        result_ = false;
        // The exchange clears the stored failure, so only the first call throws; later ones return
        // false.
        std::rethrow_exception(std::exchange(failure_, nullptr));
    }
    return result_;
}
