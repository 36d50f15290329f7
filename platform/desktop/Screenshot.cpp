/*
 * Saves the resolved frame as a PNG by reading its pixels, encoding them in memory and handing the
 * finished bytes to Files. Encoding first means a failed encode never touches the file. With
 * multisampling on, Present must have run, since ReadPixels sees only the resolved image.
 */
#include "platform/desktop/Screenshot.h"

#include <stb_image_write.h>

#include <cstdint>
#include <vector>

#include "platform/files/Files.h"
#include "platform/gl/FrameTargets.h"

namespace {
// Matches stb's write callback, with the target string as context; appending copes with output
// delivered in several pieces.
void Append(void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
}
}  // namespace

bool WriteScreenshot(const FrameTargets& frame, const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    frame.ReadPixels(rgba);
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;  // the window is opaque
    std::string png;
    if (!stbi_write_png_to_func(Append, &png, frame.width(), frame.height(), 4, rgba.data(), frame.width() * 4)) {
        error = "cannot encode the screenshot " + path;
        return false;
    }
    try {
        Files::WriteAtomically(path, png);
    } catch (const FileError& e) {
        error = e.what();
        return false;
    }
    return true;
}
