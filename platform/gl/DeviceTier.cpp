/*
 * Turns a GL_RENDERER string into a tier and maps that tier to drawing settings. The functions
 * keep no state: a caller takes the tier from TierOf and passes it to the rest.
 */
#include "platform/gl/DeviceTier.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/gl/Multisampling.h"

DeviceTier TierOf(std::string_view renderer) {
    // Asked first, so a software rasteriser stays Software even if its string also holds a name
    // from the list below.
    if (IsSoftwareRenderer(renderer)) return DeviceTier::Software;
    // The names are searched in lower case: "Mali-G78" becomes "mali-g78" and matches "mali". A
    // string without a match falls through to Desktop.
    std::string lower(renderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // The graphics processors of phones and tablets, as their drivers name them.
    for (const char* name : {"adreno", "mali", "immortalis", "powervr", "apple a", "apple gpu", "videocore", "tegra",
                             "xclipse", "maleoon"})
        if (lower.find(name) != std::string::npos) return DeviceTier::Mobile;
    return DeviceTier::Desktop;
}

int SamplesFor(DeviceTier tier) { return tier == DeviceTier::Software ? 0 : 4; }

int ShadowMapSizeFor(DeviceTier tier) { return tier == DeviceTier::Desktop ? 2048 : 1024; }

int ShadowTapsFor(DeviceTier tier) { return tier == DeviceTier::Software ? 1 : 4; }

float StartingSceneScaleFor(DeviceTier tier) { return tier == DeviceTier::Software ? 0.5f : 1.0f; }

bool DoublesHalfScale(DeviceTier tier) { return tier == DeviceTier::Software; }

const char* TierName(DeviceTier tier) {
    switch (tier) {
        case DeviceTier::Software:
            return "software";
        case DeviceTier::Mobile:
            return "mobile";
        case DeviceTier::Desktop:
            break;
    }
    return "desktop";
}
