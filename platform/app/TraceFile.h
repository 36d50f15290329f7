#pragma once
#include <nlohmann/json.hpp>
#include <string>

/// The --trace file: one JSON object per line, each with the frame number and game time, for
/// every scene load and every event raise, so runs can be read back by tools and tests.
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

private:
    static inline bool open_ = false;
};
