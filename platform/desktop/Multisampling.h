#pragma once
#include <string_view>

/// Samples per pixel of the frame on the GL device whose GL_RENDERER string is `renderer`: 4 on
/// a graphics processor, 0 on a software rasteriser, where multisampling is done per sample on
/// the CPU and costs more than half of a busy frame.
int DefaultSampleCount(std::string_view renderer);

/// Whether `renderer` (a GL_RENDERER string) names a rasteriser that runs on the CPU.
bool IsSoftwareRenderer(std::string_view renderer);
