#pragma once
#include <SDL.h>

#include <string>

/// The app window with its OpenGL 3.3 core context.
class SdlWindow {
public:
    ~SdlWindow();
    /// Starts SDL's video (the display connection); false with `error` when there is no display
    /// to show a window on. Open does it when it has not been done.
    bool StartVideo(std::string& error);
    /// Opens a resizable, high-DPI aware window of `width` x `height` points and makes its
    /// context current; false with `error` saying what is missing (display, GL 3.3).
    bool Open(const char* title, int width, int height, std::string& error);
    /// Size in pixels of the drawable area and in window points.
    void DrawableSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    /// Display density in dots per inch (96 when unknown).
    float Dpi() const;
    /// The refresh rate of the display the window is on, in hertz; 0 when the display does not say.
    double RefreshRate() const;
    /// Requests vsync; false when the driver cannot. A true answer does not promise that the
    /// swaps wait for the display (FramePacer measures whether they do).
    bool SetVsync(bool on);
    void Swap() { SDL_GL_SwapWindow(window_); }
    /// Switches between the window and full screen on its display (at the desktop's mode, so
    /// the display does not change modes); false with the error logged when SDL refuses.
    bool ToggleFullscreen();
    bool fullscreen() const;
    Uint32 id() const { return window_ ? SDL_GetWindowID(window_) : 0; }

private:
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    bool sdlStarted_ = false;
};
