#include <gtest/gtest.h>

#include <future>
#include <stdexcept>

#include "platform/Log.h"
#include "platform/desktop/WorkerTask.h"

namespace {
std::vector<std::string> Texts(const LogCapture& log) {
    std::vector<std::string> texts;
    for (const LogCapture::Line& line : log.Lines()) texts.push_back(line.text);
    return texts;
}
}  // namespace

// The worker logs before the main thread does, yet its lines come out at the join, after the
// main thread's, as a start without the worker would have written them.
TEST(WorkerTask, LinesLoggedOnTheWorkerAreWrittenAtTheJoinInTheirOrder) {
    LogCapture log;
    std::promise<void> logged;
    WorkerTask task([&] {
        Log::Info("worker one");
        Log::Warning("worker two");
        logged.set_value();
        return false;
    });
    logged.get_future().wait();
    Log::Info("main");
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"main"}));

    EXPECT_FALSE(task.Join());
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"main", "worker one", "worker two"}));
    EXPECT_EQ(log.Count(LogLevel::Warning, "worker two"), 1);
    EXPECT_FALSE(task.Join()) << "a second join gives the same answer";
    EXPECT_EQ(log.Lines().size(), 3u) << "and writes nothing again";

    Log::Info("main again");  // the main thread was never held
    EXPECT_EQ(log.Lines().size(), 4u);
}

TEST(WorkerTask, AFailureOnTheWorkerIsThrownAtTheJoinAfterItsLines) {
    LogCapture log;
    WorkerTask task([]() -> bool {
        Log::Info("before the failure");
        throw std::runtime_error("the data folder went away");
    });
    try {
        task.Join();
        FAIL() << "the failure was not thrown again";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the data folder went away");
    }
    EXPECT_EQ(Texts(log), (std::vector<std::string>{"before the failure"}));
}

TEST(WorkerTask, NoWorkJoinsAsDone) {
    WorkerTask task{std::function<bool()>()};
    EXPECT_TRUE(task.Join());
}
