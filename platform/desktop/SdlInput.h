#pragma once
#include <SDL.h>

/// Turns SDL events into engine input (InputFeed) and window notices (AppEvents).
class SdlInput {
public:
    /// Window size in points and drawable size in pixels, for converting positions.
    void SetSizes(int windowW, int windowH, int pixelW, int pixelH);
    /// Handles one event; returns false for a quit request.
    bool Handle(const SDL_Event& event);
    /// True between a minimise or hide and the next restore or show.
    bool minimized() const { return minimized_; }
    /// True when the window's size changed since the last call.
    bool TakeResized();
    /// True when F11 was pressed since the last call: the window toggles full screen. The key is
    /// the window's, not the game's.
    bool TakeFullscreenToggle();

private:
    float PixelX(float x) const { return x * scaleX_; }
    float PixelY(float y) const { return static_cast<float>(pixelH_) - y * scaleY_; }
    float scaleX_ = 1, scaleY_ = 1;
    int pixelW_ = 1, pixelH_ = 1;
    bool minimized_ = false;
    bool resized_ = false;
    bool fullscreenToggle_ = false;
};
