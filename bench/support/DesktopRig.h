#pragma once
// The window benchmarks' set-up: a window with the desktop renderer over an asset folder.

#include <filesystem>
#include <memory>

#include "platform/desktop/SdlWindow.h"
#include "platform/gl/DesktopRenderer.h"

namespace bench {

class DesktopRig {
public:
    /// Opens a `width` x `height` window without vsync, its renderer, and loads the assets of
    /// `root`; ok() is false, with the reason on stderr, when any of them fails.
    DesktopRig(int width, int height, const std::filesystem::path& root);
    bool ok() const { return ok_; }
    DesktopRenderer& renderer() { return *renderer_; }

    /// A fresh engine (only errors echoed, seed 7) at scene `index` on the window's screen size, the pointer held
    /// (the chain runs at full speed), after `frames` frames of 1/60 s; each drawn when `draw`,
    /// so the renderer's caches fill before anything is counted. False when the scene is refused.
    bool Restart(int index, int frames, bool draw);

    /// Presents the frame the renderer drew and waits for the GPU.
    void Present();

private:
    SdlWindow window_;
    std::unique_ptr<DesktopRenderer> renderer_;
    int width_, height_;
    bool ok_ = false;
};

}  // namespace bench
