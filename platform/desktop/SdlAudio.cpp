#include "platform/desktop/SdlAudio.h"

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
}  // namespace

void SdlAudio::Callback(void* data, Uint8* stream, int bytes) {
    const auto* d = static_cast<const CallbackData*>(data);
    const int frames = bytes / int(sizeof(float)) / d->channels;
    d->mixer->Render(reinterpret_cast<float*>(stream), frames, d->channels);
}

bool SdlAudio::Open(std::string& error) {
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
    SDL_PauseAudioDevice(device_, 0);
    return true;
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
