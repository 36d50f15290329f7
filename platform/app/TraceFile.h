#pragma once
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

/// The --trace file: one JSON object per line, each with the frame number and game time, for
/// every scene load and every event raise, so runs can be read back by tools and tests; and once
/// per second of game time a state line whose hash covers every rigid body's pose and velocities
/// and the game's state count, so that two runs can be shown to be the same run.
class TraceFile {
public:
    /// Opens (truncates) the file; on failure returns false with the reason in `error`.
    static bool Open(const std::string& path, std::string& error);
    static void Close();
    static bool IsOpen() { return open_; }
    /// Writes `record` with "frame" and "time" put first.
    static void Write(const nlohmann::json& record);
    /// {"type":"event","name":name, ...payload}
    static void Event(const char* name, const nlohmann::json& payload = nlohmann::json::object());

    /// Call once at the end of every frame: writes {"type":"state","hash":...} when the frame
    /// took game time past a whole second.
    static void FrameEnded();
    /// The game's own count that state lines show under `name` and hash ("balls": the chain's
    /// live balls); registered once by the program.
    static void SetStateCount(std::string name, std::function<long()> count);
    /// The hash a state line would carry now: 16 hex digits.
    static std::string StateHash();

private:
    static inline bool open_ = false;
};
