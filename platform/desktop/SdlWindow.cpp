/*
 * Owns SDL's video start-up, the window and its OpenGL context, in that order, and releases them
 * in reverse. Open runs StartVideo itself, then creates the window and the context and checks the
 * GL version. The size, density and refresh queries ask SDL afresh on each call and need an open
 * window.
 */
#include "platform/desktop/SdlWindow.h"

#include <epoxy/gl.h>

#include "platform/Log.h"

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    // SDL_Quit shuts down every SDL subsystem, not just video, so other users of SDL have to be
    // finished before the window is destroyed.
    if (sdlStarted_) SDL_Quit();
}

bool SdlWindow::StartVideo(std::string& error) {
    if (sdlStarted_) return true;
    // Touches arrive as touches only; the engine derives the primary pointer from the first one.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("no display to open a window on (") + SDL_GetError() + ")";
        return false;
    }
    // Recorded before the driver check, so the destructor still shuts SDL down when that check
    // refuses the driver.
    sdlStarted_ = true;
    // SDL falls back to drivers that show nothing (offscreen, dummy) when there is no display;
    // a player would get an invisible game. They are used only when asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const std::string name = driver ? driver : "";
    if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && *asked)) {
        error = "no display to open a window on (only the '" + name + "' video driver is available)";
        return false;
    }
    return true;
}

// A failure part-way leaves what was already created in the members, for the destructor to
// release.
bool SdlWindow::Open(const char* title, int width, int height, std::string& error) {
    if (!StartVideo(error)) return false;
    // SDL reads these attributes when it creates the window and context, so they have to be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing happens offscreen
    window_ = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width > 0 ? width : 540,
                               height > 0 ? height : 960,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window_) {
        error = std::string("cannot open a window (") + SDL_GetError() + ")";
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL 3.3 core context (") + SDL_GetError() + ")";
        return false;
    }
    // Epoxy needs a current context, which SDL_GL_CreateContext has just provided. The version is
    // major times 10 plus minor, so 33 means 3.3, and 21 would be reported as 2.1.
    if (epoxy_gl_version() < 33) {
        error = "the OpenGL driver offers version " + std::to_string(epoxy_gl_version() / 10) + "." +
                std::to_string(epoxy_gl_version() % 10) + "; 3.3 is needed";
        return false;
    }
    return true;
}

void SdlWindow::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(window_, &width, &height); }
void SdlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

float SdlWindow::Dpi() const {
    float ddpi = 0, hdpi = 0, vdpi = 0;
    const int display = SDL_GetWindowDisplayIndex(window_);
    // A failed lookup and a reported density of 0 both end in the fallback below; the diagonal
    // value stands for both axes.
    if (display >= 0 && SDL_GetDisplayDPI(display, &ddpi, &hdpi, &vdpi) == 0 && ddpi > 0) return ddpi;
    return 96.0f;
}

double SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    if (SDL_GetWindowDisplayMode(window_, &mode) != 0) return 0.0;
    // SDL gives a rate of 0 for an unspecified one, which is passed on as unknown.
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0.0;
}

bool SdlWindow::SetVsync(bool on) { return SDL_GL_SetSwapInterval(on ? 1 : 0) == 0; }

bool SdlWindow::fullscreen() const {
    // The desktop flag includes the bit of SDL_WINDOW_FULLSCREEN, so the whole mask is compared; a
    // plain non-zero test would also accept exclusive full screen.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool SdlWindow::ToggleFullscreen() {
    if (!window_) return false;
    // The present state is read from SDL's window flags rather than a stored copy, so a refused
    // switch leaves nothing to undo.
    const bool toFullscreen = !fullscreen();
    if (SDL_SetWindowFullscreen(window_, toFullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("window: cannot switch full screen: ") + SDL_GetError());
        return false;
    }
    Log::Info(toFullscreen ? "window: full screen" : "window: windowed");
    return true;
}
