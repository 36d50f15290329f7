#pragma once
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

/// Severity of an engine log line.
enum class LogLevel { Info, Warning, Error };

/// The engine log: one line per call, to stderr by default. Tests capture it with LogCapture.
namespace Log {
void Info(std::string_view message);
void Warning(std::string_view message);
void Error(std::string_view message);
void Write(LogLevel level, std::string_view message);

/// Whether lines go to stderr as well as to the captures (on by default).
void SetEcho(bool echo);
/// Sends lines of `least` and above to stderr, the rest only to the captures (--quiet: errors).
void SetEchoLevel(LogLevel least);
/// Where echoed lines go instead of stderr (the browser's console, by level); null: stderr.
/// The writer gets the line without a level prefix.
using EchoWriter = void (*)(LogLevel level, std::string_view message);
void SetEchoWriter(EchoWriter writer);

struct HeldLine {
    LogLevel level;
    std::string text;
};
/// From now on, lines logged on the calling thread are appended to `held` instead of being
/// written (neither echoed nor captured); null writes them again. For work that runs beside
/// the main thread: its lines go out later, through WriteHeld, in the order a run without the
/// worker would have written them.
void HoldThisThread(std::vector<HeldLine>* held);
/// Writes held lines, in order, as if they were logged now.
void WriteHeld(const std::vector<HeldLine>& held);
}  // namespace Log

/// Records every log line written while it lives (nested captures each see every line).
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    /// Number of lines of the given level that contain `fragment`.
    int Count(LogLevel level, std::string_view fragment = {}) const;
    bool Contains(std::string_view fragment) const;
    /// All captured text, one line per entry, for test failure messages.
    std::string Text() const;
    void Clear() { lines_.clear(); }

private:
    friend void Log::Write(LogLevel, std::string_view);
    std::vector<Line> lines_;
};
