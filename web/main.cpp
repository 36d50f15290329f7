// The browser build's entry point: the page's address carries the options a command line
// would (?level=N&seed=N&trace=1&autoplay=POLICY&dt=SECONDS), the player's data lives in /data (kept in the browser's
// IndexedDB by pre.js), the assets and the font in the preloaded /assets and /fonts.
#include <emscripten.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <exception>

#include "autoplay/Autoplayer.h"
#include "flow/EventTrace.h"
#include "flow/PreferenceManager.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "platform/Log.h"
#include "platform/app/AppOptions.h"
#include "platform/app/TraceFile.h"
#include "platform/web/WebApp.h"

namespace {
// The value of `name` in the page address's query, or "" when absent.
EM_JS(char*, ballchain_query_value, (const char* name), {
    const value = new URLSearchParams(location.search).get(UTF8ToString(name));
    if (value == null) return 0;
    const size = lengthBytesUTF8(value) + 1;
    const text = _malloc(size);
    stringToUTF8(value, text, size);
    return text;
});

std::string Query(const char* name, bool& present) {
    char* text = ballchain_query_value(name);
    present = text != nullptr;
    std::string value = text ? text : "";
    std::free(text);
    return value;
}

template <class T>
void ReadNumber(const char* name, std::optional<T>& into) {
    bool present = false;
    const std::string text = Query(name, present);
    if (!present) return;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end == text.c_str() || *end != '\0' || value < 0) {
        Log::Warning("ignoring the page option " + std::string(name) + "=" + text + ": not a whole number");
        return;
    }
    into = static_cast<T>(value);
}
}  // namespace

// The save tool's two conversions on the page's own files (Module.ccall from the page or its
// console), so that a save can move between the browser and the desktop: 0 on success, else 1
// with the reason logged.
extern "C" EMSCRIPTEN_KEEPALIVE int ballchain_encrypt_file(const char* plain, const char* encrypted) {
    try {
        MorvGames::SaveSystem::Encryption::EncryptFile(plain, encrypted, MorvGames::SaveSystem::SavePassword());
        return 0;
    } catch (const std::exception& error) {
        Log::Error(std::string("cannot encrypt ") + plain + ": " + error.what());
        return 1;
    }
}

extern "C" EMSCRIPTEN_KEEPALIVE int ballchain_decrypt_file(const char* encrypted, const char* plain) {
    try {
        MorvGames::SaveSystem::Encryption::DecryptFile(encrypted, plain, MorvGames::SaveSystem::SavePassword());
        return 0;
    } catch (const std::exception& error) {
        Log::Error(std::string("cannot decrypt ") + encrypted + ": " + error.what());
        return 1;
    }
}

// ?dt=SECONDS: every animation frame steps this much game time instead of the real time since
// the last one, as --dt does headless, so a run plays the same however fast the browser draws.
void ReadFrameTime(double& frameTime) {
    bool present = false;
    const std::string text = Query("dt", present);
    if (!present) return;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0' || !(value >= 0.001 && value <= 1.0)) {
        Log::Warning("ignoring the page option dt=" + text + ": not a number of seconds from 0.001 to 1");
        return;
    }
    frameTime = value;
}

// ?autoplay=POLICY (hold, release, smart, noisy:P): the autoplayer plays through the input, as
// on the command line, and plays on from level to level. A policy it cannot read is reported and
// the player plays.
void ReadAutoplay(AppOptions& options) {
    bool present = false;
    const std::string text = Query("autoplay", present);
    if (!present) return;
    std::string why;
    const std::optional<AutoplayPolicy> policy = AutoplayPolicy::Parse(text, why);
    if (!policy) {
        Log::Warning("ignoring the page option autoplay=" + text + ": " + why);
        return;
    }
    Autoplayer::Settings settings;
    settings.policy = *policy;
    settings.seed = options.seed.value_or(0);
    options.inputDriver = std::make_shared<Autoplayer>(settings);
    Log::Info("autoplay: " + policy->Name());
}

int main() {
    PreferenceManager::ConnectStartUp();  // ?level=N is stored as the level number
    setenv("BALLCHAIN_FONT_DIR", "/fonts", 1);
    AppOptions options;
    options.dataDir = "/data";
    ReadNumber("level", options.level);
    ReadNumber("seed", options.seed);
    ReadAutoplay(options);
    double frameTime = 0.0;
    ReadFrameTime(frameTime);
    bool trace = false;
    Query("trace", trace);
    if (trace) {
        // The event bus reports every raise to the trace file (once it is open), as with --trace.
        options.traceFile = "/tmp/trace.jsonl";
        EventTrace::Install([](const char* name, const nlohmann::json& payload) {
            if (TraceFile::IsOpen()) TraceFile::Event(name, payload);
        });
    }
    return RunWeb(options, frameTime);
}
