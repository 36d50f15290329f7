#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include "platform/Log.h"
#include "platform/app/GameStartup.h"
#include "platform/app/InputDriver.h"
#include "platform/app/InputScript.h"
#include "platform/app/SceneWatch.h"
#include "platform/audio/internal/AudioOutput.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/desktop/Screenshot.h"
#include "platform/desktop/SdlAudio.h"
#include "platform/desktop/SdlInput.h"
#include "platform/desktop/SdlRumble.h"
#include "platform/desktop/SdlWindow.h"
#include "platform/desktop/WorkerTask.h"
#include "platform/gl/DesktopRenderer.h"
#include "platform/gl/DeviceTier.h"
#include "platform/gl/Multisampling.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/FramePacer.h"
#include "platform/loop/Time.h"
#include "platform/render/DebugDraw.h"

namespace {
int Refuse(const std::string& reason) {
    std::fprintf(stderr, "ballchain: %s.\nRun with --headless to play without a window.\n", reason.c_str());
    return 1;
}

void OpenDevice(SdlAudio& audio) {
    std::string error;
    if (audio.Open(error))
        Log::Info("sound: " + audio.description());
    else
        Log::Warning("sound: " + error + "; playing silent");
}

// --mute starts the run muted and puts the device off until the player's sound button brings
// sound back; a screenshot run (a capture, not play) and an --audio-wav run never open one.
void StartMuted(SdlAudio& audio, const AppOptions& options) {
    if (!options.mute) return;
    std::function<void()> open;
    if (!options.screenshot && !options.audioWav) open = [&audio] { OpenDevice(audio); };
    AudioOutput::StartMuted(std::move(open));
}

void OpenSound(SdlAudio& audio, const AppOptions& options) {
    if (options.mute)
        Log::Info("sound: off (--mute)");
    else if (options.audioWav)
        Log::Info("sound: rendered to " + *options.audioWav);
    else if (options.screenshot)
        Log::Info("sound: off (--screenshot)");
    else
        OpenDevice(audio);
}

// --msaa wins; a screenshot keeps 4x (the pictures show what a phone's graphics processor
// draws); otherwise the device's tier: none on a software renderer. The shadow map and the
// resolution scale follow the same rule: a screenshot draws the scene at full resolution with
// the desktop's shadow map, filters and enlargement, a window lets its tier and frame times choose.
void ChooseQuality(DesktopRenderer& renderer, const AppOptions& options) {
    if (options.msaa)
        renderer.SetSamples(*options.msaa);
    else if (options.screenshot)
        renderer.SetSamples(4);
    const char* why = options.msaa ? "--msaa" : options.screenshot ? "--screenshot" : "";
    Log::Info(DescribeSamples(renderer.samples(), why, renderer.deviceName()));
    if (options.screenshot) {
        renderer.SetShadowMapSize(ShadowMapSizeFor(DeviceTier::Desktop));
        renderer.SetShadowTaps(ShadowTapsFor(DeviceTier::Desktop));
        renderer.targets().SetDoubleHalfScale(DoublesHalfScale(DeviceTier::Desktop));
    }
    if (options.resolutionScale)
        renderer.resolution().Fix(*options.resolutionScale);
    else if (options.screenshot)
        renderer.resolution().Fix(1.0f);
    const std::string scale = renderer.resolution().fixed()
                                  ? std::to_string(int(renderer.resolution().scale() * 100.0f + 0.5f)) + "% (" +
                                        (options.resolutionScale ? "--resolution-scale" : "--screenshot") + ")"
                                  : "chosen by the frame times, 50% to 100%, from " +
                                        std::to_string(int(renderer.resolution().scale() * 100.0f + 0.5f)) + "%";
    Log::Info(std::string("device tier: ") + TierName(renderer.tier()) + "; shadow map " +
              std::to_string(renderer.shadowMapSize()) + ", " + std::to_string(renderer.shadowTaps()) +
              (renderer.shadowTaps() == 1 ? " tap" : " taps") + "; scene resolution " + scale);
}

// Earlier builds baked the font atlas at the first start and kept it in the data folder; the
// atlas now comes with the fonts, and the old copy is a megabyte of nothing.
void ForgetOldFontCache(const std::filesystem::path& data) {
    std::error_code ec;
    if (std::filesystem::remove(data / "cache" / "font-atlas.bin", ec) && std::filesystem::is_empty(data / "cache", ec))
        std::filesystem::remove(data / "cache", ec);
}

// For tools/startup-time: when BALLCHAIN_FIRST_FRAME_STAMP names a file, the moment the first
// frame reached the window is written there, in nanoseconds since the epoch.
void StampFirstFrame() {
    const char* path = std::getenv("BALLCHAIN_FIRST_FRAME_STAMP");
    if (!path || !*path) return;
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    if (FILE* out = std::fopen(path, "w")) {
        std::fprintf(out, "%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
        std::fclose(out);
    }
}

double Seconds(Uint64 ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

struct Desktop {
    SdlWindow window;
    SdlAudio audio;  // closes before the window shuts SDL down
    SdlInput input;
    SdlRumble rumble;                           // controllers close before the window shuts SDL down
    std::unique_ptr<DesktopRenderer> renderer;  // made once a GL context exists; goes before it
    FramePacer pacer;

    void UpdateSize() {
        int ww = 0, wh = 0, pw = 0, ph = 0;
        window.WindowSize(ww, wh);
        window.DrawableSize(pw, ph);
        input.SetSizes(ww, wh, pw, ph);
        if (pw > 0 && ph > 0) InputFeed::SetScreenSize(pw, ph, window.Dpi());
        renderer->SetSize(input.minimized() ? 0 : pw, input.minimized() ? 0 : ph);
    }

    // Hidden or minimised by the window system, or by a scripted `hide`.
    bool Hidden() const { return input.minimized() || !AppEvents::visible(); }

    // Handles the events that are waiting; false on a quit request.
    bool HandleEvents() {
        bool go = true;
        SDL_Event event;
        while (SDL_PollEvent(&event))
            if (!input.Handle(event)) go = false;
        if (input.TakeFullscreenToggle()) window.ToggleFullscreen();
        return go;
    }

    // While the window is hidden the game does not step and nothing is drawn: the loop sleeps
    // in the window system's event queue until the window shows again, waking at most ten
    // times a second (from `since`) for scripted input and the run's limits. False on a quit.
    bool WaitWhileHidden(Uint64 since) {
        const Uint64 until = since + SDL_GetPerformanceFrequency() / 10;
        for (Uint64 now = SDL_GetPerformanceCounter(); now < until && Hidden(); now = SDL_GetPerformanceCounter()) {
            SDL_Event event;
            const int ms = static_cast<int>(Seconds(until - now) * 1000.0) + 1;
            if (!SDL_WaitEventTimeout(&event, ms)) continue;
            if (!input.Handle(event) || !HandleEvents()) return false;
        }
        return true;
    }

    // Waits out what is left of the frame's period, unless vsync already held the frame back;
    // the frame's own work ended at `workDone` (where its swap began).
    void Pace(Uint64 frameStart, Uint64 workDone, bool presented) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const bool decided = pacer.decided();
        const double wait =
            pacer.FrameDone(Seconds(now), Seconds(workDone - frameStart), presented, Application::targetFrameRate());
        if (!decided && pacer.decided()) Log::Info(pacer.Describe());
        if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
    }
};
}  // namespace

int RunDesktopWith(const AppOptions& options, const DesktopSteps& steps) {
    Desktop d;
    std::string error;
    if (!d.window.StartVideo(error)) return Refuse(error);
    // Scripted input plays against the run clock, as in headless runs (screenshots of a scene
    // after some interaction).
    InputScript script;
    if (options.inputScript && !script.Load(*options.inputScript, error)) {
        Log::Error("input script: " + error);
        return 2;
    }
    StartMuted(d.audio, options);  // before the game (and its loading) reads the stored choice
    struct ForgetOpen {
        ~ForgetOpen() { AudioOutput::DropPendingOpen(); }
    } forgetOpen;

    // While SDL loads the GL driver and opens the window (tens of milliseconds, most of them
    // spent loading libraries), the renderer reads its fonts and the game loads its data on
    // threads of their own; only what needs the GL context waits for the window.
    d.renderer = std::make_unique<DesktopRenderer>();
    Engine::AddModule(*d.renderer);
    struct Unregister {
        DesktopRenderer& r;
        ~Unregister() { Engine::RemoveModule(r); }
    } unregister{*d.renderer};
    // The data folder is set during start-up, after this: read the option the same way.
    const std::filesystem::path data =
        options.dataDir ? std::filesystem::path(*options.dataDir) : Application::defaultPersistentDataPath();
    std::string fontError;
    WorkerTask fonts([&] {
        ForgetOldFontCache(data);
        return d.renderer->Prepare(fontError);
    });
    WorkerTask load(steps.load);
    // A run refused before its start still writes what the workers logged, then says why.
    auto refuse = [&](const std::string& reason) {
        fonts.Join();
        load.Join();
        return Refuse(reason);
    };
    if (!d.window.Open("Ballchain", options.width, options.height, error)) return refuse(error);
    if (!fonts.Join()) return refuse(fontError);
    if (!d.renderer->Init(error)) return refuse(error);
    const bool screenshot = options.screenshot.has_value();
    ChooseQuality(*d.renderer, options);
    // Asked for always: whether the swaps really wait for the display is measured by the pacer.
    if (!screenshot) d.window.SetVsync(true);
    d.pacer.SetDisplayRate(d.window.RefreshRate());
    DebugDraw::setEnabled(options.debugDraw);

    if (!load.Join()) return 1;
    if (steps.start && !steps.start()) return 1;
    d.UpdateSize();  // after start-up, which sets the requested size: the drawable decides

    // A screenshot run steps a fixed frame time and does not wait, so its picture is reproducible.
    const long frameLimit = options.frameLimit.value_or(screenshot ? 60 : -1);
    std::unique_ptr<SceneWatch> watch;
    if (options.watch) watch = std::make_unique<SceneWatch>();
    int exitCode = 0;
    Uint64 last = SDL_GetPerformanceCounter();
    double clock = 0.0;  // the run clock: scripted input and --seconds go by it, hidden time included
    bool presented = false;
    for (long frame = 0;;) {
        const Uint64 frameStart = SDL_GetPerformanceCounter();
        if (!d.HandleEvents()) break;
        d.UpdateSize();
        // A screenshot run is a capture: it steps every frame, whatever the window shows.
        if (!screenshot && d.Hidden()) {
            d.audio.SetPaused(true);
            if (!d.WaitWhileHidden(frameStart)) break;
            last = SDL_GetPerformanceCounter();
            clock += Seconds(last - frameStart);
            script.FeedUntil(clock);
            d.pacer.Restart();
            if (options.timeLimit && clock >= *options.timeLimit) break;
            if (Application::quitRequested()) break;
            continue;
        }
        d.audio.SetPaused(false);
        ++frame;

        const double real = Seconds(frameStart - last);
        last = frameStart;
        d.renderer->ClearDrew();
        const double step = screenshot ? options.frameTime : real;
        clock += step;
        script.FeedUntil(clock);
        if (options.inputDriver) DriveInput(*options.inputDriver, step);
        if (watch) watch->Poll(step);
        d.renderer->SetFramePeriod(1.0 / d.pacer.RateFor(Application::targetFrameRate()));
        StepGame(step);
        const bool drew = d.renderer->drewThisFrame();
        const Uint64 workDone = SDL_GetPerformanceCounter();
        if (drew) {
            int pw = 0, ph = 0;
            d.window.DrawableSize(pw, ph);
            d.renderer->targets().Present(pw, ph);
            d.window.Swap();
            if (!presented) StampFirstFrame();
        }
        // The sound device opens once the first frame is up: finding one can take a tenth of a
        // second (a desktop with no sound server), which the window would otherwise wait for.
        if (!presented && (drew || frame >= 2)) {
            presented = true;
            OpenSound(d.audio, options);
        }
        if (frameLimit > 0 && frame >= frameLimit) {
            if (screenshot) {
                if (!drew) {
                    Log::Error("no frame was drawn for the screenshot (the window has no area)");
                    exitCode = 1;
                } else if (!WriteScreenshot(d.renderer->targets(), *options.screenshot, error)) {
                    Log::Error(error);
                    exitCode = 1;
                } else {
                    Log::Info("screenshot of frame " + std::to_string(frame) + " written to " + *options.screenshot);
                }
            }
            break;
        }
        if (options.timeLimit && clock >= *options.timeLimit) break;
        if (Application::quitRequested()) break;
        if (!screenshot) d.Pace(frameStart, workDone, drew);
    }
    if (steps.stop) steps.stop();
    d.audio.Close();
    AppEvents::Reset();
    return exitCode;
}
