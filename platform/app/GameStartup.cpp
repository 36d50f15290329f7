#include "platform/app/GameStartup.h"

#include <filesystem>
#include <random>

#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/app/InputScript.h"
#include "platform/app/SessionRecorder.h"
#include "platform/app/TraceFile.h"
#include "platform/audio/WavRecorder.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/files/WriterLock.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"

namespace {
// The rate overlay (templates/FpsOverlay.json) lives beside the scenes for the whole run, so
// every scene shows it. Without its template the game still runs.
void ShowRateCounter() {
    try {
        GameObject& overlay = Instantiate(AssetDatabase::Template("FpsOverlay"));
        DontDestroyOnLoad(overlay);
    } catch (const std::exception& e) {
        Log::Error(std::string("--fps: cannot show the rate counter: ") + e.what());
    }
}

}  // namespace

// Another copy writes the data folder: the player is told on screen, in every scene, that this
// one keeps no progress (templates/ProgressNotice.json; the log has said it already). The
// notice goes once this copy writes.
void ShowProgressNotKept() {
    static Ref<GameObject> shown;
    if (shown) return;
    try {
        GameObject& notice = Instantiate(AssetDatabase::Template("ProgressNotice"));
        DontDestroyOnLoad(notice);
        shown = notice;
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot show that progress is not kept: ") + e.what());
    }
}

void EchoLog(const AppOptions& options) {
    // Quiet keeps the chatter out, never the errors: a run that fails must say why.
    if (options.quiet)
        Log::SetEchoLevel(LogLevel::Error);
    else
        Log::SetEcho(true);
}

namespace {
StartLevelStore& LevelStore() {
    static StartLevelStore store;
    return store;
}
}  // namespace

void SetStartLevelStore(StartLevelStore store) { LevelStore() = std::move(store); }

int PrepareSession(AppOptions& options, InputScript* script) {
    EchoLog(options);
    std::string error;
    // Before any window opens: a run without its assets stops here with one message.
    if (options.assetDir) AssetDatabase::SetRoot(*options.assetDir);
    if (!AssetDatabase::CheckFolder(options.buildList, error)) {
        Log::Error(error);
        return 1;
    }
    if (script && options.inputScript) {
        if (!script->Load(*options.inputScript, error)) {
            Log::Error("--input: " + error);
            return 2;
        }
        if (!options.seed) options.seed = script->seed;
        if (!options.level) options.level = script->level;
        if (script->width && script->height) {
            options.width = *script->width;
            options.height = *script->height;
        }
    }
    if (options.recordFile) {
        if (!options.seed) options.seed = std::random_device()();
        SessionRecorder::Start start{*options.seed, options.level, options.width, options.height};
        if (!start.level && LevelStore().read) {
            // The level the run will start at, so that a replay elsewhere starts there too.
            if (options.dataDir) Application::SetPersistentDataPath(*options.dataDir);
            PlayerPrefs::Reload();
            start.level = LevelStore().read();
        }
        if (!SessionRecorder::Open(*options.recordFile, start, error)) {
            Log::Error("--record: " + error);
            return 2;
        }
    }
    return 0;
}

bool StartGame(const AppOptions& options) {
    EchoLog(options);
    // LaunchGame is not called when loading fails.
    return LoadGame(options) && LaunchGame(options);
}

bool LoadGame(const AppOptions& options) {
    if (options.dataDir) Application::SetPersistentDataPath(*options.dataDir);
    if (options.assetDir) AssetDatabase::SetRoot(*options.assetDir);
    // Seeded before assets are loaded or a scene starts, so random draws made from there on can be
    // repeated.
    if (options.seed) Random::InitState(*options.seed);

    std::string error;
    if (options.traceFile && !TraceFile::Open(*options.traceFile, error)) {
        Log::Error(error);
        return false;
    }
    if (!AssetDatabase::LoadBuildList(error, options.buildList)) {
        Log::Error(error);
        return false;
    }
    std::vector<std::string> errors;
    if (!AssetDatabase::LoadDataAssets(errors)) {
        // Loading data assets can report several problems at once, and each gets its own log line.
        for (const std::string& e : errors) Log::Error(e);
        return false;
    }
    return true;
}

bool LaunchGame(const AppOptions& options) {
    InputFeed::SetScreenSize(options.width, options.height);
    if (options.level) {
        // Stored by the game, the same way its level flow stores it, so the run starts there.
        if (LevelStore().write) {
            LevelStore().write(*options.level);
            PlayerPrefs::Save();
            Log::Info("level number set to " + std::to_string(*options.level));
        } else {
            Log::Warning("--level: this program keeps no level number; the run starts where it would");
        }
    }
    Log::Info("data folder: " + Application::persistentDataPath().string());
    if (options.audioWav) {
        // Found out now, not after the run: the recording would be lost.
        const std::filesystem::path folder = std::filesystem::absolute(*options.audioWav).parent_path();
        std::error_code ec;
        if (!std::filesystem::is_directory(folder, ec)) {
            Log::Error("--audio-wav: no folder " + folder.string() + " to write " + *options.audioWav + " in");
            return false;
        }
        WavRecorder::Start(*options.audioWav);
    }
    if (!Engine::Start(options.startScene)) return false;
    if (options.fps) ShowRateCounter();
    if (!WriterLock::IsWriter()) ShowProgressNotKept();
    return true;
}

// The frame is recorded before it is stepped and traced afterwards, so the trace shows the state
// that the frame produced.
void StepGame(double realSeconds) {
    SessionRecorder::Frame(realSeconds);
    Engine::Step(realSeconds);
    WavRecorder::Advance(realSeconds);
    TraceFile::FrameEnded();
}

// The engine quits first, so preferences changed while it shuts down are still saved, and the
// trace and recording stay open until then.
void StopGame() {
    Engine::Quit();
    PlayerPrefs::Save();
    TraceFile::Close();
    SessionRecorder::Close();
    std::string error;
    if (!WavRecorder::Finish(error)) Log::Error(error);
}
