#include "platform/analytics/AnalyticsSdk.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"

namespace {
const char* StatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "start";
        case ProgressionStatus::Complete:
            return "complete";
        case ProgressionStatus::Fail:
            return "fail";
    }
    // Reached only by a value outside the three enumerators, such as one cast from an integer.
    return "unknown";
}

// "2026-12-23T21:30:00.125Z"
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    // The remainder keeps just the part below one second: 5125 ms since the epoch gives 125, which
    // is printed as ".125".
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[40];
    std::snprintf(out, sizeof out, "%s.%03dZ", text, static_cast<int>(millis));
    return out;
}

// The ordered JSON type keeps insertion order, so time and call lead the line and the fields added
// by the caller follow.
nlohmann::ordered_json Record(const char* call) { return nlohmann::ordered_json{{"time", UtcNow()}, {"call", call}}; }

// Forgets the session with the rest of the run's state.
class AnalyticsReset final : public EngineModule {
public:
    AnalyticsReset() { Engine::AddModule(*this); }
    void Reset() override { AnalyticsSdk::Reset(); }
};
// Its constructor registers the module during static initialisation, before any reset can be asked
// for through it.
AnalyticsReset g_reset;
}  // namespace

std::filesystem::path AnalyticsSdk::LogPath() { return Application::persistentDataPath() / "analytics.jsonl"; }

void AnalyticsSdk::SetBuildForAllPlatforms(std::string_view build) {
    build_ = std::string(build);
    nlohmann::ordered_json r = Record("build");
    r["build"] = build_;
    Append(r.dump());
}

void AnalyticsSdk::Initialize() {
    initialized_ = true;
    Append(Record("initialize").dump());
}

void AnalyticsSdk::AddProgressionEvent(ProgressionStatus status, std::string_view progression) {
    nlohmann::ordered_json r = Record("progression");
    r["status"] = StatusName(status);
    r["name"] = std::string(progression);
    r["initialized"] = initialized_;
    Append(r.dump());
}

void AnalyticsSdk::Reset() {
    initialized_ = false;
    failureLogged_ = false;
    build_.clear();
}

namespace {
// Opens the log for appending: created the owner's only (0600 whatever the umask), or the
// regular file that is there. A link, FIFO or folder at its name is never written through.
int OpenLog(const std::filesystem::path& path, std::string& error) {
    int fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        return fd;
    }
    if (errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = path.string() + ": " + (errno == ELOOP ? "a link, not a regular file" : std::strerror(errno));
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        error = path.string() + ": not a regular file";
        return -1;
    }
    return fd;
}
}  // namespace

// One write per line, appended: a crash can lose the line being written but never reorders or
// rewrites earlier ones. A torn last line left by a crash is closed before the next one. Every
// copy of the game on a data folder appends here; the lock keeps one copy's check of the last
// line and its write together.
void AnalyticsSdk::Append(const std::string& line) {
    std::string error;
    std::filesystem::path path;
    try {
        path = LogPath();
    } catch (const std::exception& e) {
        error = e.what();
    }
    if (error.empty()) {
        const int fd = OpenLog(path, error);
        if (fd >= 0) {
            ::flock(fd, LOCK_EX);  // a file system without locks appends unlocked
            std::string bytes;
            char last = '\n';
            const off_t size = ::lseek(fd, 0, SEEK_END);
            if (size > 0 && ::pread(fd, &last, 1, size - 1) == 1 && last != '\n') bytes += '\n';
            bytes += line;
            bytes += '\n';
            const ssize_t written = ::write(fd, bytes.data(), bytes.size());
            if (written != static_cast<ssize_t>(bytes.size()))
                error = path.string() + ": " + (written < 0 ? std::strerror(errno) : "short write");
            if (::close(fd) != 0 && error.empty()) error = path.string() + ": " + std::strerror(errno);
        }
    }
    if (!error.empty() && !failureLogged_) {
        failureLogged_ = true;
        Log::Error("analytics: cannot record events (" + error + "); the game goes on without them");
    }
}
