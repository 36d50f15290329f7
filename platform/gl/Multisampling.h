#pragma once
#include <string>
#include <string_view>

/// Samples per pixel of the frame on the GL device whose GL_RENDERER string is `renderer`: 4 on
/// a graphics processor, 0 on a software rasteriser, where multisampling is done per sample on
/// the CPU and costs more than half of a busy frame.
int DefaultSampleCount(std::string_view renderer);

/// Whether `renderer` (a GL_RENDERER string) names a rasteriser that runs on the CPU.
bool IsSoftwareRenderer(std::string_view renderer);

/// The log line of the choice: "multisampling: 4x on 'device'", "multisampling: off (software
/// renderer) on 'device'"; `reason` ("--msaa", ...) replaces the software renderer note.
std::string DescribeSamples(int samples, std::string_view reason, std::string_view device);
