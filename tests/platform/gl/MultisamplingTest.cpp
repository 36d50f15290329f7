/*
 * Checks that DefaultSampleCount tells software renderers from graphics processors by the renderer
 * string alone, giving 0 samples or 4.
 */
#include "platform/gl/Multisampling.h"

#include <gtest/gtest.h>

TEST(Multisampling, SoftwareRenderersGetNoneGraphicsProcessorsGetFour) {
    struct Case {
        const char* renderer;
        int samples;
    };
    // The Radeon row mentions LLVM just as the llvmpipe row does and still expects 4, so that word
    // alone must not mark a renderer as software. Names that match nothing known also get 4.
    for (const Case& c : {
             Case{"llvmpipe (LLVM 15.0.6, 256 bits)", 0},
             Case{"softpipe", 0},
             Case{"Mesa X11 swrast", 0},
             Case{"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", 0},
             Case{"Apple Software Renderer", 0},
             Case{"Microsoft Basic Render Driver", 0},
             Case{"GDI Generic", 0},
             Case{"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", 4},
             Case{"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", 4},
             Case{"NVIDIA GeForce GTX 1060/PCIe/SSE2", 4},
             Case{"Adreno (TM) 640", 4},
             Case{"WebKit WebGL", 4},
             Case{"", 4},
         })
        EXPECT_EQ(DefaultSampleCount(c.renderer), c.samples) << c.renderer;
}
