#pragma once
#include <functional>

#include "platform/app/AppOptions.h"

class InputScript;

/// How the game keeps the level a run starts at, for the start-up: `read` returns the stored
/// level (a --record file writes it down), `write` stores --level N before the first scene
/// loads. The game's program sets it before PrepareSession, as it sets TraceFile's state count;
/// the engine keeps no key of its own. Unset, a recording names no level and --level is
/// ignored with a warning.
struct StartLevelStore {
    std::function<int()> read;
    std::function<void(int)> write;
};
void SetStartLevelStore(StartLevelStore store);

/// Shows the notice that this copy of the game keeps no progress (another one writes the data
/// folder), in every scene until this copy writes; once, however often it is called. LaunchGame
/// calls it for a reader; a backend whose writer changes while it runs calls it too.
void ShowProgressNotKept();
/// Sets the log's echo from --quiet (errors only) or its absence (everything).
void EchoLog(const AppOptions& options);
/// Before the run: sets the log's echo, checks the asset folder (--assets) and its build list,
/// reads the --input script into `script` (when given; null: the backend takes no script) and
/// opens the --record file. A recorded session's seed, level and screen size fill in what the
/// command line leaves open; a recording run without --seed gets a seed of its own, written
/// down. Returns 0; 1 with one message naming the folder and the file when the assets cannot
/// be found or the build list or a scene it names is missing; or 2 with the problem logged
/// (which file, which line, what was expected) when a file cannot be read or written or a line
/// does not parse.
int PrepareSession(AppOptions& options, InputScript* script);
/// Start-up shared by every app backend: data folder, asset folder, seed, build list, data
/// assets, the stored level (--level), the trace file, and loading build index 0. Returns false
/// (with the reason logged) when the game cannot start.
bool StartGame(const AppOptions& options);
/// StartGame without the echo, in two halves, for a backend that opens its window meanwhile.
/// LoadGame sets the folders and seed, opens the trace file and reads the build list and the
/// data assets (save files included); it needs no window, GL or sound, so it may run on a
/// worker thread while the main thread uses none of the engine. LaunchGame does the rest on
/// the main thread, once LoadGame has returned true. Both return false with the reason logged.
bool LoadGame(const AppOptions& options);
bool LaunchGame(const AppOptions& options);
/// One frame of a run, the same for every backend: written down (--record), stepped with
/// `realSeconds` of real time, and traced (the state lines of --trace).
void StepGame(double realSeconds);
/// Writes pending preferences and closes the trace and the recording; call once when the loop ends.
void StopGame();
