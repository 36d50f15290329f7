// The browser build's entry point: the page's address carries the options a command line
// would (?level=N&seed=N&trace=1&autoplay=POLICY&dt=SECONDS, read by the command line's
// parser), the player's data lives in /data (kept in the browser's IndexedDB by pre.js), the
// assets and the font in the preloaded /assets and /fonts.
#include <emscripten.h>

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/PageOptions.h"
#include "autoplay/Autoplayer.h"
#include "flow/EventTrace.h"
#include "flow/PreferenceManager.h"
#include "flow/SceneSystem.h"
#include "persistence/Encryption.h"
#include "persistence/SavePassword.h"
#include "platform/Log.h"
#include "platform/app/AppOptions.h"
#include "platform/app/TraceFile.h"
#include "platform/loop/Pause.h"
#include "platform/scenes/SceneManager.h"
#include "platform/web/WebApp.h"
#include "platform/web/WebLog.h"

namespace {
// The page address's query as JSON: [[name, value], ...] in order.
EM_JS(char*, ballchain_query_pairs, (), {
    const text = JSON.stringify(Array.from(new URLSearchParams(location.search)));
    const size = lengthBytesUTF8(text) + 1;
    const copy = _malloc(size);
    stringToUTF8(text, copy, size);
    return copy;
});

// The playable ad's page (web/playable/) sets Module.ballchainPlayable and follows the game
// through Module.ballchainEvent: the level's start and its end.
EM_JS(int, ballchain_is_playable, (), { return Module.ballchainPlayable ? 1 : 0; });
EM_JS(void, ballchain_playable_event, (const char* name), {
    if (Module.ballchainEvent) Module.ballchainEvent(UTF8ToString(name));
});

void ReportEvent(const char* name, const nlohmann::json& payload) {
    if (TraceFile::IsOpen()) TraceFile::Event(name, payload);
}

void ReportEventToPlayable(const char* name, const nlohmann::json& payload) {
    ReportEvent(name, payload);
    const std::string_view event = name;
    if (event == "OnSceneStart" || event == "OnWin" || event == "OnLose") ballchain_playable_event(name);
}

std::vector<std::pair<std::string, std::string>> QueryPairs() {
    char* text = ballchain_query_pairs();
    std::vector<std::pair<std::string, std::string>> pairs;
    try {
        for (const auto& pair : nlohmann::json::parse(text))
            pairs.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    } catch (const std::exception&) {
        // URLSearchParams gives strings only; nothing else can come back
    }
    std::free(text);
    return pairs;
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

// The playable ad's container tells whether the ad can be seen: while it cannot, no game time
// passes and no sound plays.
extern "C" EMSCRIPTEN_KEEPALIVE void ballchain_set_viewable(int viewable) {
    Pause::Set(PauseReason::NotViewable, viewable == 0);
}

// The end card holds the game as a menu does while it shows: the level's own panel under it
// takes no tap and moves on to no other level.
extern "C" EMSCRIPTEN_KEEPALIVE void ballchain_end_card(int shown) { Pause::Set(PauseReason::Menu, shown != 0); }

// The end card's Retry: level 1 again, through the loading scene, as at the start.
extern "C" EMSCRIPTEN_KEEPALIVE void ballchain_retry() {
    Pause::Set(PauseReason::Menu, false);
    PreferenceManager::SetCurrentLevel(1);
    SceneManager::LoadScene(1);
}

// ?autoplay=POLICY (hold, release, smart, noisy:P): the autoplayer plays through the input, as
// on the command line, and plays on from level to level.
void StartAutoplay(const PageOptions& page, AppOptions& options) {
    if (!page.autoplay) return;
    Autoplayer::Settings settings;
    settings.policy = *page.autoplay;
    settings.seed = options.seed.value_or(0);
    options.inputDriver = std::make_shared<Autoplayer>(settings);
    Log::Info("autoplay: " + page.autoplay->Name());
}

int main() {
    WebLog::Install();
    PreferenceManager::ConnectStartUp();  // ?level=N is stored as the level number
    setenv("BALLCHAIN_FONT_DIR", "/fonts", 1);
    const PageOptions page = ParsePageOptions(QueryPairs());
    for (const std::string& warning : page.warnings) Log::Warning(warning);
    AppOptions options;
    options.dataDir = "/data";
    options.level = page.options.level;
    options.seed = page.options.seed;
    StartAutoplay(page, options);
    // ?dt=SECONDS: every animation frame steps this much game time instead of the real time
    // since the last one, as --dt does headless, so a run plays the same however fast the
    // browser draws.
    const double frameTime = page.fixedFrameTime ? page.options.frameTime : 0.0;
    // The event bus reports every raise to the trace file (once it is open), as with --trace,
    // and in the playable ad the level's start and end to its page.
    if (page.trace) options.traceFile = "/tmp/trace.jsonl";
    const bool playable = ballchain_is_playable() != 0;
    if (playable) {
        SceneSystem::logoSeconds = 0.5f;
        EventTrace::Install(ReportEventToPlayable);
    } else if (page.trace) {
        EventTrace::Install(ReportEvent);
    }
    return RunWeb(options, frameTime);
}
