#pragma once
#include <SDL.h>

#include <string>

/// The desktop's audio device: SDL's default output, pulling frames from the engine's mixer on
/// SDL's audio thread. Without a sound card (Xvfb, a server) it fails soft: one warning, and
/// the game plays on without sound.
class SdlAudio {
public:
    SdlAudio() = default;
    ~SdlAudio() { Close(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    /// Opens the device and attaches the mixer. Returns false (with `error`) when there is none;
    /// a machine with no sound output at all is told without asking SDL (whose ALSA driver
    /// would print its own complaints and slow the exit down).
    bool Open(std::string& error);
    /// Whether the machine has something to play on: a sound server's socket, an ALSA playback
    /// device or set-up, an OSS device, or a driver named in SDL_AUDIODRIVER.
    static bool OutputLikely();
    /// Stops the device and detaches the mixer (after the device's last callback).
    void Close();
    /// Stops or restarts pulling frames from the mixer (a hidden window plays nothing); no-op
    /// without a device.
    void SetPaused(bool paused);
    /// "48000 Hz, 2 channels (pulseaudio)" once open.
    const std::string& description() const { return description_; }

private:
    static void Callback(void* mixer, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int channels_ = 2;
    bool paused_ = false;
    std::string description_;
};
