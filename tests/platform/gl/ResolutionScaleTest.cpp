// The scene's resolution scale follows the frame times: down at once when frames miss the
// period, never below half, back up by trial when they keep it; lone long frames move nothing.
#include "platform/gl/ResolutionScale.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
constexpr double kPeriod = 1.0 / 60.0;

// A device whose frame costs `fixed` seconds plus `pixels` seconds at full resolution, in
// proportion to the pixels drawn; the loop waits out the period when the frame is quicker.
struct Device {
    double fixed = 0.002, pixels = 0.0;
    double Frame(float scale) const { return std::max(kPeriod, fixed + pixels * scale * scale); }
};

float Play(ResolutionScale& resolution, const Device& device, int frames) {
    for (int i = 0; i < frames; ++i) resolution.FrameDone(device.Frame(resolution.scale()), kPeriod);
    return resolution.scale();
}
}  // namespace

TEST(ResolutionScale, SlowFramesLowerTheScaleUntilTheyKeepThePeriodButNeverBelowHalf) {
    struct Case {
        double pixels;  // seconds of drawing at full resolution
        float low, high;
    } cases[] = {
        {0.010, 1.0f, 1.0f},    // keeps the period at full resolution
        {0.030, 0.60f, 0.80f},  // about 0.7 of the pixels' side keeps it
        {0.200, 0.5f, 0.5f},    // cannot keep it: half, no lower
    };
    for (const Case& c : cases) {
        ResolutionScale resolution;
        const float settled = Play(resolution, Device{0.002, c.pixels}, 2000);
        EXPECT_GE(settled, c.low) << c.pixels;
        EXPECT_LE(settled, c.high) << c.pixels;
        if (c.low > ResolutionScale::kMinimum) {
            EXPECT_LE((Device{0.002, c.pixels}.Frame(settled)), kPeriod * 1.3) << c.pixels;
        }
    }
    ResolutionScale fast;
    EXPECT_NEAR(Play(fast, Device{0.002, 0.030}, ResolutionScale::kWindow), std::sqrt(0.9 / 1.92), 1e-4)
        << "one run of slow frames is enough, by as much as their cost says";
}

TEST(ResolutionScale, ALighterSceneWinsTheResolutionBackAndLoneStallsMoveNothing) {
    ResolutionScale resolution;
    EXPECT_LT(Play(resolution, Device{0.002, 0.040}, 200), 0.7f);
    EXPECT_EQ(Play(resolution, Device{0.002, 0.005}, 2000), 1.0f) << "the scene got lighter";

    // One frame in twelve is a long stall (a scene load): each run without its longest frame is on time.
    ResolutionScale stalled;
    for (int i = 0; i < 600; ++i) stalled.FrameDone(i % 12 == 0 ? 0.5 : kPeriod, kPeriod);
    EXPECT_EQ(stalled.scale(), 1.0f);
}

TEST(ResolutionScale, AFixedScaleHoldsWhateverTheFramesTakeAndIsKeptInRange) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    ResolutionScale resolution;
    resolution.Fix(0.75f);
    EXPECT_EQ(Play(resolution, Device{0.002, 0.2}, 200), 0.75f);
    resolution.Fix(0.1f);
    EXPECT_EQ(resolution.scale(), ResolutionScale::kMinimum);
    resolution.Adapt();
    EXPECT_FALSE(resolution.FrameDone(nan, kPeriod));
    EXPECT_FALSE(resolution.FrameDone(-1.0, kPeriod));
    EXPECT_FALSE(resolution.FrameDone(0.1, 0.0));
    EXPECT_EQ(resolution.scale(), 1.0f);
}

// A software rasteriser starts at half: frames that keep the period win resolution back from
// there, slow ones keep it; a start outside the range is brought into it.
TEST(ResolutionScale, AdaptingFromAStartingScaleClimbsOnlyWhenTheFramesAllowIt) {
    ResolutionScale light, heavy;
    light.Adapt(0.5f);
    heavy.Adapt(0.5f);
    EXPECT_FALSE(light.fixed());
    EXPECT_EQ(light.scale(), 0.5f);
    EXPECT_EQ(Play(light, Device{0.002, 0.005}, 2000), 1.0f);
    EXPECT_EQ(Play(heavy, Device{0.002, 0.2}, 2000), 0.5f);
    for (const float outside : {0.0f, -1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()}) {
        ResolutionScale resolution;
        resolution.Adapt(outside);
        EXPECT_GE(resolution.scale(), ResolutionScale::kMinimum) << outside;
        EXPECT_LE(resolution.scale(), 1.0f) << outside;
    }
}

// A browser that cannot keep up draws in bursts: two frames a few milliseconds apart, then a
// wait of two periods. The median of such a run looks on time; the rate it comes at is not.
TEST(ResolutionScale, FramesThatComeInBurstsLowerTheScale) {
    ResolutionScale resolution;
    const double burst[] = {kPeriod, 0.2 * kPeriod, 2.0 * kPeriod, kPeriod, kPeriod, 2.0 * kPeriod};
    for (int i = 0; i < 4 * ResolutionScale::kWindow; ++i) resolution.FrameDone(burst[i % 6], kPeriod);
    EXPECT_LT(resolution.scale(), 1.0f);
}
