#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <memory>
#include <string>

#include "platform/Log.h"
#include "platform/app/GameStartup.h"
#include "platform/app/InputDriver.h"
#include "platform/gl/DesktopRenderer.h"
#include "platform/gl/Multisampling.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebAudio.h"
#include "platform/web/WebInput.h"
#include "platform/web/WebStorage.h"
#include "platform/web/WebVibration.h"

namespace {
constexpr const char* kCanvas = "#canvas";

// The page (web/shell.html) shows these; a page without them ignores the calls.
EM_JS(void, ballchain_page_message, (const char* text), {
    if (Module.ballchainMessage) Module.ballchainMessage(UTF8ToString(text));
});
// After every frame: its number, the milliseconds of its work, whether it drew, the game time
// it reached and the time scale it left (0 while the game is paused).
EM_JS(void, ballchain_page_frame, (int frame, double stepMs, int drew, double gameTime, double timeScale), {
    if (Module.ballchainFrame) Module.ballchainFrame(frame, stepMs, !!drew, gameTime, timeScale);
});
EM_JS(void, ballchain_page_mark, (const char* name), {
    if (typeof performance == "object" && performance.mark) performance.mark(UTF8ToString(name));
});
// The canvas's top-left corner on the page, in CSS pixels.
EM_JS(void, ballchain_canvas_origin, (double* left, double* top), {
    const box = document.querySelector("#canvas").getBoundingClientRect();
    HEAPF64[left >> 3] = box.left;
    HEAPF64[top >> 3] = box.top;
});
EM_JS(void, ballchain_page_message_hide, (), {
    const message = document.getElementById("message");
    if (message) message.hidden = true;
});
EM_JS(void, ballchain_page_flush, (), {
    if (Module.ballchainStorage) Module.ballchainStorage.flush();
});

struct Web {
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
    WebInput input;
    std::unique_ptr<DesktopRenderer> renderer;  // none while the context is lost
    std::shared_ptr<InputDriver> driver;        // the autoplayer, when the page asks for one
    double cssWidth = 0, cssHeight = 0;
    int pixelWidth = 0, pixelHeight = 0;
    double last = 0;
    double fixedFrameTime = 0;  // > 0: the game time every frame steps
    int frame = 0;
    bool stopped = false;

    // The drawing buffer follows the canvas's CSS size times the device pixel
    // ratio, so the picture is sharp on phones (ratio 2 and 3) and never
    // stretched.
    void UpdateSize() {
        double w = 0, h = 0;
        emscripten_get_element_css_size(kCanvas, &w, &h);
        const double ratio = emscripten_get_device_pixel_ratio();
        const int pw = static_cast<int>(std::lround(w * ratio));
        const int ph = static_cast<int>(std::lround(h * ratio));
        if (pw != pixelWidth || ph != pixelHeight) {
            if (pw > 0 && ph > 0) emscripten_set_canvas_element_size(kCanvas, pw, ph);
            pixelWidth = pw;
            pixelHeight = ph;
        }
        cssWidth = w;
        cssHeight = h;
        double left = 0, top = 0;
        ballchain_canvas_origin(&left, &top);
        input.SetSizes(left, top, w, h, pw, ph);
        if (pw > 0 && ph > 0) InputFeed::SetScreenSize(pw, ph, static_cast<float>(96.0 * ratio));
        const bool draw = !input.hidden() && pw > 0 && ph > 0;
        if (renderer) renderer->SetSize(draw ? pw : 0, draw ? ph : 0);
    }
};

void Frame(void* arg) {
    Web& web = *static_cast<Web*>(arg);
    if (web.stopped) return;
    web.UpdateSize();
    const double now = emscripten_get_now();
    double real = web.last > 0 ? (now - web.last) / 1000.0 : 1.0 / 60.0;
    if (web.fixedFrameTime > 0) real = web.fixedFrameTime;
    web.last = now;
    if (web.renderer) web.renderer->ClearDrew();
    if (web.driver) DriveInput(*web.driver, real);
    StepGame(real);
    const bool drew = web.renderer && web.renderer->drewThisFrame();
    if (drew) web.renderer->targets().Present(web.pixelWidth, web.pixelHeight);
    ++web.frame;
    ballchain_page_frame(web.frame, emscripten_get_now() - now, drew ? 1 : 0, Time::time(), Pause::TimeScale());
    if (Application::quitRequested()) {
        web.stopped = true;
        emscripten_cancel_main_loop();
        StopGame();
        ballchain_page_flush();
        if (web.renderer) Engine::RemoveModule(*web.renderer);
        ballchain_page_message("The game has ended. Reload the page to play again.");
    }
}

bool Refuse(const std::string& text) {
    Log::Error(text);
    ballchain_page_message(text.c_str());
    return false;
}

void ChooseSamples(Web& web);

// Makes the renderer and every GL object it holds (programs, buffers, textures, frame targets)
// in the current context, and adds it to the frame.
bool StartRenderer(Web& web) {
    auto renderer = std::make_unique<DesktopRenderer>();
    std::string error;
    if (!renderer->Init(error)) return Refuse("The game cannot draw: " + error);
    web.renderer = std::move(renderer);
    ChooseSamples(web);
    Engine::AddModule(*web.renderer);
    return true;
}

// The browser takes a page's graphics context away (a GPU reset, too many contexts, a driver
// update) and may give it back later. Meanwhile the game is paused, whatever else pauses or
// resumes it, and nothing is drawn; the renderer goes with the context (its deletions are no-ops
// on a lost one). Returning true asks the browser to give the context back.
EM_BOOL OnContextLost(int, const void*, void* user) {
    Web& web = *static_cast<Web*>(user);
    Pause::Set(PauseReason::ContextLost, true);
    InputFeed::ReleaseAll();  // a finger lifted while the picture was gone never arrives
    if (web.renderer) {
        Engine::RemoveModule(*web.renderer);
        web.renderer.reset();
    }
    Log::Warning("graphics: the browser took the WebGL context away; the game waits until it is back");
    ballchain_page_message("The browser took the graphics away from this page. The game waits until they are back.");
    return EM_TRUE;
}

// The context is back, empty: every GL object is made again, and play goes on where it stopped.
EM_BOOL OnContextRestored(int, const void*, void* user) {
    Web& web = *static_cast<Web*>(user);
    emscripten_webgl_make_context_current(web.context);
    // Errors noted before the loss belong to the objects that went with it; the new renderer's
    // first check must see its own only.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (!StartRenderer(web)) return EM_TRUE;
    ballchain_page_message_hide();
    Log::Info("graphics: the WebGL context is back");
    web.last = 0;  // the time without a context is no frame's time
    Pause::Set(PauseReason::ContextLost, false);
    return EM_TRUE;
}

bool OpenContext(Web& web) {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;  // the renderer draws into its own framebuffers
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    // The renderer uses WebGL 2 as it comes; turning every extension on asks the browser's
    // graphics side for each in turn (tens of milliseconds of start-up).
    attributes.enableExtensionsByDefault = EM_FALSE;
    web.context = emscripten_webgl_create_context(kCanvas, &attributes);
    if (web.context <= 0)
        return Refuse(
            "This browser cannot show the game: it offers no WebGL 2. "
            "Try a current browser, or turn on "
            "hardware acceleration in its settings.");
    emscripten_webgl_make_context_current(web.context);
    emscripten_set_webglcontextlost_callback(kCanvas, &web, EM_TRUE, OnContextLost);
    emscripten_set_webglcontextrestored_callback(kCanvas, &web, EM_TRUE, OnContextRestored);
    return true;
}
// A browser reports "WebKit WebGL" (or the like) as GL_RENDERER; its debug-info extension,
// where it offers one, names the device itself. Empty when there is none.
std::string UnmaskedRenderer(EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context) {
    if (!emscripten_webgl_enable_extension(context, "WEBGL_debug_renderer_info")) return {};
    constexpr GLenum kUnmaskedRenderer = 0x9246;  // UNMASKED_RENDERER_WEBGL
    const GLubyte* name = glGetString(kUnmaskedRenderer);
    if (!name) {
        glGetError();  // the empty answer leaves an error behind, which the first frame would report
        return {};
    }
    return reinterpret_cast<const char*>(name);
}

// A software rasteriser (headless Chromium's SwiftShader) draws without multisampling, which
// would halve its frame rate, with a cheaper shadow filter and from half the resolution; the
// masked name alone would give it a graphics processor's 4x.
void ChooseSamples(Web& web) {
    if (std::string device = UnmaskedRenderer(web.context); !device.empty()) web.renderer->UseDevice(device);
    const DesktopRenderer& r = *web.renderer;
    Log::Info(DescribeSamples(r.samples(), "", r.deviceName()));
    Log::Info(std::string("device tier: ") + TierName(r.tier()) + "; shadow map " + std::to_string(r.shadowMapSize()) +
              ", " + std::to_string(r.shadowTaps()) + (r.shadowTaps() == 1 ? " tap" : " taps") +
              "; scene resolution from " + std::to_string(int(r.sceneScale() * 100.0f + 0.5f)) + "%");
}
}  // namespace

int RunWeb(const AppOptions& options, double fixedFrameTime) {
    // Lives as long as the page: the browser calls Frame until the tab closes.
    static Web web;
    ballchain_page_mark("ballchain-main");
    if (!OpenContext(web)) return 1;
    ballchain_page_mark("ballchain-context");
    if (!StartRenderer(web)) return 1;
    ballchain_page_mark("ballchain-renderer");
    web.input.Attach(kCanvas);
    WebAudio::Open();
    WebVibration::Attach();
    AppOptions run = options;
    web.driver = options.inputDriver;
    web.fixedFrameTime = fixedFrameTime;
    double w = 0, h = 0;
    emscripten_get_element_css_size(kCanvas, &w, &h);
    const double ratio = emscripten_get_device_pixel_ratio();
    run.width = static_cast<int>(std::lround(w * ratio));
    run.height = static_cast<int>(std::lround(h * ratio));
    WebStorage::Attach();
    if (!StartGame(run)) {
        Engine::RemoveModule(*web.renderer);
        Refuse("The game cannot start; the browser's console says why.");
        return 1;
    }
    ballchain_page_mark("ballchain-started");
    web.UpdateSize();
    emscripten_set_main_loop_arg(Frame, &web, 0, EM_FALSE);
    return 0;
}
