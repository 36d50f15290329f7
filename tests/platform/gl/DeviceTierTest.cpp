/*
 * Checks the path from a renderer string to drawing settings: TierOf sorts the string into a tier,
 * and the other functions take that tier alone. A wrong tier therefore shows up in several
 * expectations of the same row.
 */
#include "platform/gl/DeviceTier.h"

#include <gtest/gtest.h>

// The tier, told from GL_RENDERER, chooses the samples per pixel, the shadow map and its
// filter, the scale the scene starts at and how a half-scale scene is enlarged.
TEST(DeviceTier, SoftwarePhonesAndDesktopsGetTheirSamplesShadowsAndStartingScale) {
    struct Case {
        const char* renderer;
        DeviceTier tier;
        int samples, shadowMap;
    };
    // The last row names no graphics processor at all and still counts as Desktop, so an unknown
    // renderer gets the full settings.
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", DeviceTier::Software, 0, 1024},
             Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero)), SwiftShader driver)",
                  DeviceTier::Software, 0, 1024},
             Case{"Adreno (TM) 640", DeviceTier::Mobile, 4, 1024},
             Case{"Mali-G78 MC24", DeviceTier::Mobile, 4, 1024},
             Case{"PowerVR Rogue GE8320", DeviceTier::Mobile, 4, 1024},
             Case{"Apple GPU", DeviceTier::Mobile, 4, 1024},
             Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", DeviceTier::Desktop, 4, 2048},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", DeviceTier::Desktop, 4, 2048},
             Case{"WebKit WebGL", DeviceTier::Desktop, 4, 2048},
         }) {
        EXPECT_EQ(TierOf(c.renderer), c.tier) << c.renderer;
        EXPECT_EQ(SamplesFor(TierOf(c.renderer)), c.samples) << c.renderer;
        EXPECT_EQ(ShadowMapSizeFor(TierOf(c.renderer)), c.shadowMap) << c.renderer;
        // Shadow taps, starting scale and doubling differ only between Software and the other two
        // tiers, so they follow from this flag and need no columns.
        const bool software = c.tier == DeviceTier::Software;
        EXPECT_EQ(ShadowTapsFor(TierOf(c.renderer)), software ? 1 : 4) << c.renderer;
        // Both scales are exact in binary, so comparing floats for equality holds.
        EXPECT_EQ(StartingSceneScaleFor(TierOf(c.renderer)), software ? 0.5f : 1.0f) << c.renderer;
        EXPECT_EQ(DoublesHalfScale(TierOf(c.renderer)), software) << c.renderer;
    }
}
