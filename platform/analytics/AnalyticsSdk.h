#pragma once
#include <filesystem>
#include <string>
#include <string_view>

/// The outcome a progression event reports.
enum class ProgressionStatus { Start, Complete, Fail };

/// The analytics service: every call appends one JSON object as a line to "analytics.jsonl"
/// in the player's data folder, with the UTC time of the call:
///
///     {"time":"2026-12-23T21:30:00.125Z","call":"build","build":"1.6"}
///     {"time":"...","call":"initialize"}
///     {"time":"...","call":"progression","status":"start","name":"Level_007","initialized":true}
///
/// The log is created the owner's only (0600) and appended to only while it is a regular file
/// (never through a link). A file that cannot be written (read-only folder, full disk) costs the event and one error
/// line in the log for the whole run; the game never stops for it, and later calls try again.
/// Progression events are recorded whether or not the service has been initialised.
class AnalyticsSdk {
public:
    /// The build string sent with the session ("1.6").
    static void SetBuildForAllPlatforms(std::string_view build);
    /// Starts the session; calling it again is recorded again and changes nothing else.
    static void Initialize();
    static void AddProgressionEvent(ProgressionStatus status, std::string_view progression);

    static bool initialized() { return initialized_; }
    static const std::string& build() { return build_; }
    /// The file the calls go to: analytics.jsonl in Application::persistentDataPath().
    static std::filesystem::path LogPath();
    /// Forgets the session, the build string and the logged failure (engine reset, tests).
    static void Reset();

private:
    static void Append(const std::string& line);
    static inline bool initialized_ = false;
    static inline bool failureLogged_ = false;
    static inline std::string build_;
};
