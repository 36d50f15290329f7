#include "platform/desktop/SdlAudio.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/audio/internal/AudioOutput.h"

namespace {
// SDL's record of a device's sample format: what SDL_OpenAudioDevice is asked for and what it
// grants (the type SDL_LoadWAV_RW returns a pointer to).
using DeviceFormat = std::remove_pointer_t<decltype(SDL_LoadWAV_RW(nullptr, 0, nullptr, nullptr, nullptr))>;

struct CallbackData {
    Mixer* mixer = nullptr;
    int channels = 2;
};
CallbackData callbackData;  // one device per run; read on SDL's audio thread while it plays

bool Exists(const std::filesystem::path& path) {
    std::error_code ec;
    return std::filesystem::exists(path, ec);
}

// Whether the folder holds an ALSA playback device (pcmC0D0p and the like).
bool HasPlaybackDevice(const std::filesystem::path& folder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.starts_with("pcm") && name.ends_with("p")) return true;
    }
    return false;
}
}  // namespace

bool SdlAudio::OutputLikely() {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    if (driver && *driver) return true;  // asked for by name: SDL says whether it works
    const char* server = std::getenv("PULSE_SERVER");
    if (server && *server) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        const std::filesystem::path folder = runtime;
        if (Exists(folder / "pulse/native") || Exists(folder / "pipewire-0")) return true;
    }
    if (Exists("/run/pulse/native") || Exists("/var/run/pulse/native")) return true;
    // An ALSA set-up of the player's own may lead anywhere (a network sink, a plug-in).
    if (const char* home = std::getenv("HOME"); home && *home && Exists(std::filesystem::path(home) / ".asoundrc"))
        return true;
    return HasPlaybackDevice("/dev/snd") || Exists("/dev/dsp");
}

void SdlAudio::Callback(void* data, Uint8* stream, int bytes) {
    const auto* d = static_cast<const CallbackData*>(data);
    const int frames = bytes / int(sizeof(float)) / d->channels;
    d->mixer->Render(reinterpret_cast<float*>(stream), frames, d->channels);
}

bool SdlAudio::Open(std::string& error) {
    if (!OutputLikely()) {
        error = "no sound device";
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = std::string("no audio output (") + SDL_GetError() + ")";
        return false;
    }
    subsystem_ = true;
    DeviceFormat want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;  // about 21 ms: short enough for a pop to land with its event
    want.callback = &SdlAudio::Callback;
    want.userdata = &callbackData;
    DeviceFormat got{};
    // Any rate and channel count the device prefers; the mixer follows. The format stays float.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &got,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        error = std::string("no audio device (") + SDL_GetError() + ")";
        Close();
        return false;
    }
    channels_ = got.channels > 0 ? got.channels : 2;
    callbackData = CallbackData{&AudioOutput::Attach(got.freq), channels_};
    const char* driver = SDL_GetCurrentAudioDriver();
    description_ =
        std::to_string(got.freq) + " Hz, " + std::to_string(channels_) + " channels (" + (driver ? driver : "?") + ")";
    paused_ = false;
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void SdlAudio::SetPaused(bool paused) {
    if (!device_ || paused == paused_) return;
    paused_ = paused;
    SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudio::Close() {
    if (device_) {
        SDL_CloseAudioDevice(device_);  // waits for a callback in progress; none runs after
        device_ = 0;
        AudioOutput::Detach();
        callbackData = CallbackData{};
    }
    if (subsystem_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystem_ = false;
    }
}
