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
    list.Raise(0.5f, 0.25f);
    EXPECT_FLOAT_EQ(sum.total, 10.5f);
}

// Any mix of adds and removes leaves the list that a plain vector model predicts, in the same
// order (random walks over a few handlers, so duplicates and index sweeps both happen).
TEST(CallbackList, AddsAndRemovesMatchAPlainListModel) {
    struct Tally {
        std::vector<int>* log;
        int id;
        void Hit() { log->push_back(id); }
    };
    std::vector<int> log;
    std::vector<Tally> tallies;
    for (int i = 0; i < 6; ++i) tallies.push_back({&log, i});
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        CallbackList<> list;
        std::vector<int> model;
        unsigned state = seed;
        auto next = [&] { return (state = state * 1103515245u + 12345u) >> 16; };
        for (int step = 0; step < 3000; ++step) {
            const int id = static_cast<int>(next() % tallies.size());
            if (next() % 3 != 0) {
                list.Add<&Tally::Hit>(&tallies[static_cast<std::size_t>(id)]);
                model.push_back(id);
            } else {
                list.Remove<&Tally::Hit>(&tallies[static_cast<std::size_t>(id)]);
                for (std::size_t i = model.size(); i-- > 0;)
                    if (model[i] == id) {
                        model.erase(model.begin() + static_cast<std::ptrdiff_t>(i));
                        break;
                    }
            }
            if (step % 97 == 0 || step == 2999) {
                log.clear();
                list.Raise();
                ASSERT_EQ(log, model) << "seed " << seed << ", step " << step;
                ASSERT_EQ(list.Count(), model.size());
            }
        }
    }
}

// A raise nested in a raise of the same list skips what was removed before it started, while
// the outer raise still runs it; handlers added in between reach neither.
TEST(CallbackList, ANestedRaiseSeesRemovalsMadeBeforeIt) {
    CallbackList<> list;
    Recorder log;
    bool nested = false;
    auto b = log.Handler("b");
    auto c = log.Handler("c");
    auto late = log.Handler("late");
    auto a = log.Handler("a", [&] {
        if (nested) return;
        nested = true;
        list.Remove(b);
        for (int i = 0; i < 20; ++i) list.Add(late);  // grows the array under the raise
        list.Raise();
    });
    list.Add(a);
    list.Add(b);
    list.Add(c);
    list.Raise();
    Calls expected{"a", "a", "c"};
    for (int i = 0; i < 20; ++i) expected.push_back("late");
    expected.insert(expected.end(), {"b", "c"});
    EXPECT_EQ(log.calls, expected);
}

TEST(CallbackList, ARaiseAllocatesNothing) {
    struct Counter {
        int n = 0;
        void Hit(float) { ++n; }
    };
    std::vector<Counter> counters(200);
    CallbackList<float> list;
    for (auto& c : counters) list.Add<&Counter::Hit>(&c);

    const long before = AllocationCount();
    for (int i = 0; i < 100; ++i) list.Raise(0.5f);
    EXPECT_EQ(AllocationCount(), before);
    EXPECT_EQ(counters.front().n, 100);
}

TEST(EventManager, RaisingAnEventWithoutHandlersDoesNothing) {
    ASSERT_TRUE(EventManager::OnGameStart.Empty());
    EXPECT_NO_THROW(EventManager::GameStartEvent());
}
