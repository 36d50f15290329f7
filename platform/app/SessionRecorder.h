#pragma once
#include <cstdint>
#include <optional>
#include <string>

/// The --record file: everything a run's input gave the engine and every frame's time, in the
/// --input format (see InputScript), so that the run can be played again headless to the same
/// trace. Lines are flushed frame by frame: a run that crashes keeps what led up to it.
class SessionRecorder {
public:
    struct Start {
        std::uint64_t seed = 0;
        std::optional<int> level;
        int width = 0, height = 0;
    };
    /// Creates (replaces) the file and writes the run's settings; on failure returns false with
    /// the reason in `error`. From now on every input the engine is handed is written down.
    static bool Open(const std::string& path, const Start& start, std::string& error);
    /// Writes "frame DT": the inputs written since the last frame line are this frame's.
    static void Frame(double realSeconds);
    static void Close();
    static bool IsOpen();
};
