// The window's frame pacing: vsync is taken from the measured intervals, not from what the
// swap call answered; without it the rate is capped at the display's, and a target frame rate
// above the display's runs at the display's.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/loop/FramePacer.h"

namespace {
// A display and a loop on a simulated clock: each frame works `work` seconds, then swaps (with
// vsync the swap returns at the next refresh; a costly swap takes 4 or 14 ms, in turns, as a
// software rasteriser finishing frames of changing weight), then waits what the pacer says.
struct SimulatedLoop {
    FramePacer pacer;
    double hertz = 60.0;
    bool vsync = false;
    bool costlySwap = false;
    double now = 0.0;
    long swaps = 0;

    // Runs `frames` frames and returns their rate, frames per second.
    double Run(int frames, double work, int target) {
        const double start = now;
        for (int i = 0; i < frames; ++i) {
            now += work;
            if (costlySwap) now += ++swaps % 2 ? 0.004 : 0.014;
            if (vsync) now = std::ceil(now * hertz - 1e-9) / hertz;
            now += pacer.FrameDone(now, work, true, target);
        }
        return frames / (now - start);
    }
};
}  // namespace

TEST(FramePacer, TheRateAimedAtIsTheTargetCappedAtTheDisplaysAndUnknownDisplaysAre60) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double hertz;
        int target;
        double rate;
    } cases[] = {{144, 999, 144}, {144, 60, 60}, {144, -1, 144}, {144, 0, 144},
                 {0, 999, 60},    {-5, 999, 60}, {nan, 999, 60}, {75, 30, 30}};
    for (const Case& c : cases) {
        FramePacer pacer;
        pacer.SetDisplayRate(c.hertz);
        EXPECT_DOUBLE_EQ(pacer.RateFor(c.target), c.rate) << c.hertz << " Hz, target " << c.target;
    }
}

TEST(FramePacer, VsyncIsMeasuredAndWithoutItTheFramesAreCappedAtTheDisplayRate) {
    struct Case {
        bool vsync;
        double hertz;
        int target;
        double rate;
        bool costlySwap = false;
    } cases[] = {
        {false, 60, 999, 60}, {true, 60, 999, 60}, {false, 144, 999, 144},     {true, 60, 30, 30},
        {false, 60, 30, 30},  {false, 0, -1, 60},  {false, 60, 999, 60, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vsync ? "vsync " : "no vsync ") << c.hertz << " Hz, target " << c.target
                                        << (c.costlySwap ? ", costly swaps" : ""));
        SimulatedLoop loop;
        loop.vsync = c.vsync;
        loop.costlySwap = c.costlySwap;
        loop.hertz = c.hertz > 0 ? c.hertz : 60;
        loop.pacer.SetDisplayRate(c.hertz);
        loop.Run(FramePacer::kMeasuredFrames + 1, 0.002, c.target);
        ASSERT_TRUE(loop.pacer.decided());
        EXPECT_EQ(loop.pacer.vsyncMeasured(), c.vsync);
        EXPECT_NEAR(loop.Run(600, 0.002, c.target), c.rate, c.rate * 0.01);
    }
}

// Frames whose work fills the period look the same with and without vsync: they decide
// nothing, and are not hurried or held.
TEST(FramePacer, HeavyFramesDecideNothingAndALateFrameIsNotMadeUpByHurrying) {
    SimulatedLoop loop;
    EXPECT_NEAR(loop.Run(100, 0.030, 999), 1 / 0.030, 0.5);
    EXPECT_FALSE(loop.pacer.decided());
    loop.Run(FramePacer::kMeasuredFrames + 1, 0.002, 999);
    ASSERT_TRUE(loop.pacer.decided());
    EXPECT_FALSE(loop.pacer.vsyncMeasured());

    loop.Run(1, 0.5, 999);  // a stall
    const double before = loop.now;
    loop.Run(3, 0.002, 999);
    EXPECT_NEAR(loop.now - before, 3 / 60.0, 0.002) << "the frames after a stall keep the period";
}
