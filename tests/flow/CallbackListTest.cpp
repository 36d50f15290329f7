/*
 * Checks the order and number of calls a CallbackList makes, and that raising it allocates
 * nothing. The order tests build named handlers with a Recorder, add them to a list, raise it and
 * compare the shared log with the expected names. A handler may carry an extra action that runs
 * just after its name is logged, which is how a test changes a list, nests a raise or throws in
 * mid-raise. The Recorder owns the handler objects, so it has to outlive the raises that reach
 * them.
 */
#include "flow/CallbackList.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "flow/EventManager.h"

#include "CountingAllocator.h"

namespace {
using Calls = std::vector<std::string>;

/// Named handlers that write their name into one shared log when called.
class Recorder {
public:
    struct Named {
        Recorder* log;
        std::string name;
        std::function<void()> extra;
        void operator()() {
            log->calls.push_back(name);
            if (extra) extra();
        }
    };
    CallbackList<>::Handler Handler(const std::string& name, std::function<void()> extra = {}) {
        named_.push_back(std::make_unique<Named>(Named{this, name, std::move(extra)}));
        return CallbackList<>::Handler::Bind(*named_.back());
    }
    Calls calls;

private:
    // Held by pointer so that a handler object keeps its address when the vector grows; the
    // handlers are bound to these objects.
    std::vector<std::unique_ptr<Named>> named_;
};
}  // namespace

// A handler removed by an earlier handler of the same raise still runs in that raise;
// one added during a raise first runs in the next.
TEST(CallbackList, RaiseWorksOnTheListAsItWasWhenItStarted) {
    CallbackList<> list;
    Recorder log;
    auto second = log.Handler("second");
    auto late = log.Handler("late");
    auto first = log.Handler("first", [&] {
        list.Remove(second);
        list.Add(late);
    });
    list.Add(first);
    list.Add(second);

    list.Raise();
    EXPECT_EQ(log.calls, (Calls{"first", "second"}));
    // The first raise left the list as first, late. This one adds late again, but only the entry
    // listed at its start runs.
    list.Raise();
    EXPECT_EQ(log.calls, (Calls{"first", "second", "first", "late"}));
}

TEST(CallbackList, AHandlerAddedTwiceRunsTwiceAndOneRemoveLeavesOne) {
    CallbackList<> list;
    Recorder log;
    auto h = log.Handler("h");
    list.Add(h);
    list.Add(h);
    list.Raise();
    EXPECT_EQ(log.calls.size(), 2u);
    list.Remove(h);
    list.Raise();
    EXPECT_EQ(log.calls.size(), 3u);
    list.Remove(h);
    list.Remove(h);  // not listed any more: nothing happens
    list.Raise();
    EXPECT_EQ(log.calls.size(), 3u);
    EXPECT_TRUE(list.Empty());
}

TEST(CallbackList, RemoveTakesTheLastEqualEntry) {
    CallbackList<> list;
    Recorder log;
    auto a = log.Handler("a");
    auto b = log.Handler("b");
    list.Add(a);
    list.Add(b);
    list.Add(a);
    // From a, b, a the last a goes and a, b stays; taking the first one would log b, a.
    list.Remove(a);
    list.Raise();
    EXPECT_EQ(log.calls, (Calls{"a", "b"}));
}

TEST(CallbackList, RaisesNestAndAnInnerRaiseEndsBeforeTheOuterGoesOn) {
    CallbackList<> outer, inner;
    Recorder log;
    auto innerHandler = log.Handler("inner");
    auto first = log.Handler("outer-1", [&] { inner.Raise(); });
    auto second = log.Handler("outer-2");
    inner.Add(innerHandler);
    outer.Add(first);
    outer.Add(second);
    outer.Raise();
    EXPECT_EQ(log.calls, (Calls{"outer-1", "inner", "outer-2"}));
}

TEST(CallbackList, AThrowingHandlerEndsTheRaiseAndReachesTheRaiser) {
    CallbackList<> list;
    Recorder log;
    auto bad = log.Handler("bad", [] { throw std::runtime_error("boom"); });
    auto after = log.Handler("after");
    list.Add(bad);
    list.Add(after);
    EXPECT_THROW(list.Raise(), std::runtime_error);
    EXPECT_EQ(log.calls, (Calls{"bad"}));
    list.Remove(bad);
    list.Raise();  // the list is intact after a failed raise
    EXPECT_EQ(log.calls, (Calls{"bad", "after"}));
}

TEST(CallbackList, ArgumentsReachEveryHandlerUnchanged) {
    struct Sum {
        float total = 0;
        void Add(float a, float b) { total += a * 10 + b; }
    } sum;
    CallbackList<float, float> list;
    list.Add<&Sum::Add>(&sum);
    list.Add<&Sum::Add>(&sum);
    // Each entry adds 0.5 x 10 + 0.25 = 5.25, so two give 10.5. The factor 10 makes swapped
    // arguments show, as they would give 6.
    list.Raise(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(sum.total, 10.5f);
}

TEST(CallbackList, ARaiseAllocatesNothing) {
    struct Counter {
        int n = 0;
        void Hit(float) { ++n; }
    };
    // Sized at once, so that the addresses given to the list stay valid.
    std::vector<Counter> counters(200);
    CallbackList<float> list;
    for (auto& c : counters) list.Add<&Counter::Hit>(&c);

    // Counted after the adds, which may allocate; the raises alone are measured.
    const long before = AllocationCount();
    for (int i = 0; i < 100; ++i) list.Raise(0.5f);
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_EQ(counters.front().n, 100);
}

TEST(EventManager, RaisingAnEventWithoutHandlersDoesNothing) {
    // The event belongs to the class, so a handler left by another test in this process would
    // defeat the check; the test stops here if one is listed.
    ASSERT_TRUE(EventManager::OnGameStart.Empty());
    EXPECT_NO_THROW(EventManager::GameStartEvent());
}
