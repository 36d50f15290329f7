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

    /// Opens the device and attaches the mixer. Returns false (with `error`) when there is none.
    bool Open(std::string& error);
    /// Stops the device and detaches the mixer (after the device's last callback).
    void Close();
    /// "48000 Hz, 2 channels (pulseaudio)" once open.
    const std::string& description() const { return description_; }

private:
    static void Callback(void* mixer, Uint8* stream, int bytes);
    SDL_AudioDeviceID device_ = 0;
    bool subsystem_ = false;
    int channels_ = 2;
    std::string description_;
};
