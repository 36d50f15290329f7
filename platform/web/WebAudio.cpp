#include "platform/web/WebAudio.h"

#include <emscripten.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/audio/internal/AudioOutput.h"

namespace {
std::vector<float> buffer;  // one mono block, read by the page right after each render
}  // namespace

extern "C" {
/// Called by the page's script node: renders `frames` mono frames and returns where they are
/// (null while no mixer is attached: the page then writes silence).
EMSCRIPTEN_KEEPALIVE float* ballchain_audio_render(int frames) {
    Mixer* mixer = AudioOutput::mixer();
    if (!mixer || frames <= 0) return nullptr;
    if (buffer.size() < std::size_t(frames)) buffer.resize(std::size_t(frames));
    mixer->Render(buffer.data(), frames, 1);
    return buffer.data();
}

/// Called by the page once the context runs (after the first touch).
EMSCRIPTEN_KEEPALIVE void ballchain_audio_started(int sampleRate) {
    if (AudioOutput::mixer()) return;
    buffer.assign(4096, 0.0f);  // the script node's block size: no allocation while it plays
    AudioOutput::Attach(sampleRate);
    Log::Info("sound: " + std::to_string(sampleRate) + " Hz (Web Audio)");
}
}

namespace {
// Returns the context's rate, or 0 when the browser has no Web Audio. (JavaScript: the C++
// formatter would split its arrows and comparisons.)
// clang-format off
EM_JS(int, ballchain_audio_open, (), {
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    let context;
    try {
        context = new Context();
    } catch (e) {
        return 0;
    }
    const node = context.createScriptProcessor(4096, 0, 2);
    node.onaudioprocess = (event) => {
        const out = event.outputBuffer;
        const left = out.getChannelData(0), right = out.getChannelData(1);
        let at = 0;
        try {
            at = Module._ballchain_audio_render(out.length);
        } catch (e) {
            at = 0;
        }
        if (!at) {
            left.fill(0);
            right.fill(0);
            return;
        }
        const samples = HEAPF32.subarray(at >> 2, (at >> 2) + out.length);
        left.set(samples);
        right.set(samples);
        Module.ballchainAudioFrames += out.length;
    };
    Module.ballchainAudioFrames = 0;
    node.connect(context.destination);
    // The mixer is attached the first time the context runs. The context stops whenever the
    // browser suspends it (a call, a locked screen: "suspended", or Safari's "interrupted") and
    // while the page is hidden; every gesture, and the page coming back into view, resumes it.
    // A page that shows the game inside another (the playable ad) may hold the sound too:
    // Module.ballchainSoundAllowed() false keeps the context suspended, and the page calls
    // Module.ballchainSoundFollow() when its answer changes.
    let attached = false;
    const running = () => {
        if (context.state !== "running" || attached) return;
        attached = true;
        Module._ballchain_audio_started(context.sampleRate);
    };
    const allowed = () => !Module.ballchainSoundAllowed || Module.ballchainSoundAllowed();
    const suspend = () => {
        if (context.state === "running") context.suspend().catch(() => {});
    };
    const follow = () => {
        if (context.state === "closed") return;
        if (document.hidden || !allowed())
            suspend();
        else if (context.state === "running")
            running();
        else
            context.resume().then(running, () => {});
    };
    for (const type of ["pointerdown", "touchstart", "touchend", "mousedown", "keydown"])
        document.addEventListener(type, follow, {capture: true, passive: true});
    document.addEventListener("visibilitychange", follow);
    // A browser that lets a page play before any touch starts the context running.
    if (!allowed()) suspend();
    Module.ballchainSoundFollow = follow;
    Module.ballchainAudio = context;  // the page and its test look at it
    return context.sampleRate;
});
// clang-format on
}  // namespace

void WebAudio::Open() {
    const int rate = ballchain_audio_open();
    if (rate > 0)
        Log::Info("sound: Web Audio at " + std::to_string(rate) + " Hz, starting on the first touch");
    else
        Log::Warning("sound: this browser offers no Web Audio; the game plays on without sound");
}
