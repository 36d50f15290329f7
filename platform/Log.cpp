/*
 * Sends a log line to the calling thread's hold list if one is set, otherwise to the live captures
 * and then, if its level reaches the threshold, to the installed writer or stderr. The level
 * helpers and the replay of held lines go through Write, so that choice is made in one place.
 * Captures, threshold and writer are shared between threads without a lock, which is why a worker
 * holds its lines for later replay.
 */
#include "platform/Log.h"

#include <algorithm>
#include <cstdio>

namespace {
// Built on first use, so a capture made during static initialisation finds the list ready.
std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}
int g_least = 0;  // the least level echoed to stderr; past Error, none
// Not owned: the list must outlive the hold.
thread_local std::vector<Log::HeldLine>* t_held = nullptr;
Log::EchoWriter g_writer = nullptr;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

namespace Log {
void Info(std::string_view message) { Write(LogLevel::Info, message); }
void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Error(std::string_view message) { Write(LogLevel::Error, message); }
// Error is 2, so 3 lets no level through; true also drops a threshold set by SetEchoLevel.
void SetEcho(bool echo) { g_least = echo ? 0 : 3; }
void SetEchoLevel(LogLevel least) { g_least = static_cast<int>(least); }
void SetEchoWriter(EchoWriter writer) { g_writer = writer; }

void HoldThisThread(std::vector<HeldLine>* held) { t_held = held; }

// End the calling thread's own hold first, or Write appends these lines to its list again.
void WriteHeld(const std::vector<HeldLine>& held) {
    for (const HeldLine& line : held) Write(line.level, line.text);
}

void Write(LogLevel level, std::string_view message) {
    if (t_held) {
        t_held->push_back({level, std::string(message)});
        return;
    }
    for (LogCapture* capture : Captures()) capture->lines_.push_back({level, std::string(message)});
    if (static_cast<int>(level) >= g_least) {
        if (g_writer) return g_writer(level, message);
        // The explicit length is needed because a string_view may lack a terminating null.
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(message.size()), message.data());
    }
}
}  // namespace Log

LogCapture::LogCapture() { Captures().push_back(this); }

LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removal is by address, so captures may end in any order.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
        // An empty fragment is found in any text, so the default counts the whole level.
        return line.level == level && line.text.find(fragment) != std::string::npos;
    }));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& line) { return line.text.find(fragment) != std::string::npos; });
}

std::string LogCapture::Text() const {
    std::string text;
    for (const Line& line : lines_) text += Prefix(line.level) + line.text + "\n";
    return text;
}
