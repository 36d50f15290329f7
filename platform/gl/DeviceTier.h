#pragma once
#include <string_view>

/// How much drawing a GL device affords, told from its GL_RENDERER string: a rasteriser on the
/// CPU, a phone's or tablet's graphics processor, or a desktop one.
enum class DeviceTier { Software, Mobile, Desktop };

DeviceTier TierOf(std::string_view renderer);

/// Samples per pixel of the frame on a device of `tier`: none on a software rasteriser (it
/// multisamples per sample on the CPU, more than half of a busy frame), 4 on a graphics processor.
int SamplesFor(DeviceTier tier);

/// Edge of the sun's shadow map in texels: 2048 on a desktop graphics processor, 1024 on a
/// phone's and on a software rasteriser (a quarter of the texels to fill, about a fifth of a
/// drawn frame there).
int ShadowMapSizeFor(DeviceTier tier);

/// Filtered shadow-map taps per shaded pixel: one on a software rasteriser (each is a texture
/// lookup of four depth tests on the CPU, for every pixel of every lit surface), four on a
/// graphics processor.
int ShadowTapsFor(DeviceTier tier);

/// The share of the screen's resolution the scene is first drawn at, before the frame times
/// have said anything: half on a software rasteriser (a phone's screen at full resolution costs
/// it several frame periods a frame, and the frames until the scale came down are the ones a
/// player sees stutter), the whole on a graphics processor.
float StartingSceneScaleFor(DeviceTier tier);

/// Whether a scene drawn at exactly half the screen's resolution is enlarged by doubling its
/// pixels (no filter) rather than filtering: on a software rasteriser, where filtering costs a
/// third of the enlargement of a phone's whole screen.
bool DoublesHalfScale(DeviceTier tier);

/// "software", "mobile" or "desktop", for the log.
const char* TierName(DeviceTier tier);
