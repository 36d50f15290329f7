/*
 * Sets up a window and renderer once, then lets a benchmark restart the engine on them as often as
 * it needs. Restart and Present use the renderer without checking it, so ok() must be true first:
 * a window that fails to open leaves the renderer null.
 */
#include "DesktopRig.h"

#include <cstdio>
#include <string>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "support/AssetFolder.h"

namespace bench {

DesktopRig::DesktopRig(int width, int height, const std::filesystem::path& root) : width_(width), height_(height) {
    std::string error;
    if (!window_.Open("bench", width, height, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    window_.SetVsync(false);
    renderer_ = std::make_unique<DesktopRenderer>();
    if (!renderer_->Init(error) || !LoadAssets(root, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return;
    }
    ok_ = true;
}

bool DesktopRig::Restart(int index, int frames, bool draw) {
    Engine::Reset();
    Log::SetEchoLevel(LogLevel::Error);  // a refused scene says why on stderr
    Random::InitState(7);
    InputFeed::SetScreenSize(width_, height_);
    renderer_->SetSize(width_, height_);
    if (!Engine::Start(index)) return false;
    InputFeed::PointerDown(0, width_ / 2, 300);
    for (int i = 0; i < frames; ++i) {
        Engine::Step(1.0 / 60.0);
        if (draw) renderer_->Render();
    }
    return true;
}

void DesktopRig::Present() {
    renderer_->targets().Present(width_, height_);
    window_.Swap();
    // Swapping does not wait for the GPU to finish; glFinish does, so a frame's time includes its
    // drawing.
    glFinish();
}

}  // namespace bench
