#include "platform/gl/Multisampling.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/gl/DeviceTier.h"

bool IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Mesa's rasterisers, the CPU Vulkan device browsers fall back to, and the drivers that call
    // themselves software ("Apple Software Renderer", "Microsoft Basic Render Driver", "GDI Generic").
    for (const char* name :
         {"llvmpipe", "softpipe", "swrast", "swiftshader", "software", "basic render", "gdi generic"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

int DefaultSampleCount(std::string_view renderer) { return SamplesFor(TierOf(renderer)); }

std::string DescribeSamples(int samples, std::string_view reason, std::string_view device) {
    std::string line = "multisampling: " + (samples > 1 ? std::to_string(samples) + "x" : std::string("off"));
    if (!reason.empty())
        line += " (" + std::string(reason) + ")";
    else if (samples == 0)
        line += " (software renderer)";
    return line + " on '" + std::string(device) + "'";
}
