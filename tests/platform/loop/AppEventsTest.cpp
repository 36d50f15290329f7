#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/AppEvents.h"

// A handler removed during a raise still runs in it; a failing handler does not stop the others.
TEST(AppEvents, RaiseRunsTheListAsItWasAndTracksVisibility) {
    AppEvents::Reset();
    LogCapture log;
    std::vector<int> calls;
    int second = 0;
    AppEvents::Add([&](AppEvent) {
        calls.push_back(1);
        AppEvents::Remove(second);
        throw std::runtime_error("boom");
    });
    second = AppEvents::Add([&](AppEvent e) { calls.push_back(e == AppEvent::Minimized ? 2 : -2); });

    AppEvents::Raise(AppEvent::Minimized);
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
    EXPECT_FALSE(AppEvents::visible());
    EXPECT_TRUE(log.Contains("boom"));

    AppEvents::Raise(AppEvent::Restored);
    EXPECT_EQ(calls, (std::vector<int>{1, 2, 1}));
    EXPECT_TRUE(AppEvents::visible());
    AppEvents::Reset();
}
