/*
 * Writes a run down as a script that InputScript can replay. Open writes the seed, level and size
 * lines and then registers Record and RecordWindow, which turn input events and window notices
 * into lines as they arrive; Frame adds a frame line that closes the group of events fed before
 * it. All of them share one Recording held by R(), so one session is recorded at a time, until
 * Close detaches the callbacks.
 */
#include "platform/app/SessionRecorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <string_view>

#include "platform/Log.h"
#include "platform/app/InputScript.h"
#include "platform/files/Files.h"
#include "platform/input/internal/InputFeed.h"
#include "platform/loop/AppEvents.h"
#include "platform/loop/Time.h"

namespace {
struct Recording {
    std::ofstream out;
    std::string path;
    bool open = false;
    bool failed = false;
    int width = 0, height = 0;  // the screen as last written
    float dpi = 0;
    int windowHandler = 0;
};

// The callbacks are plain functions that receive only the event, so they reach the recording
// through this one static.
Recording& R() {
    static Recording r;
    return r;
}

// Shortest text that reads back as the same value.
std::string Text(double v) {
    // 17 significant digits bring any finite double back unchanged: 0.1 is written as
    // 0.10000000000000001.
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}
std::string Text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
    return buffer;
}

// One line of words, appended in place (GCC 12 warns at -O3 about "literal" + temporary).
void Write(std::initializer_list<std::string_view> words) {
    std::string line;
    for (std::string_view word : words) {
        if (!line.empty()) line += ' ';
        line += word;
    }
    Recording& r = R();
    r.out << line << '\n';
    // The stream buffers, so a write that fails in a flush shows up here at the next line.
    // `failed` keeps the message to one per recording.
    if (!r.out && !r.failed) {
        r.failed = true;
        Log::Error("the session recording '" + r.path + "' could not be written on; it ends here");
    }
}

void Record(const InputFeed::Fed& f) {
    const std::string at = Text(Time::realtimeSinceStartup());
    const std::string code = std::to_string(f.code), x = Text(f.x), y = Text(f.y);
    switch (f.kind) {
        case InputFeed::Fed::Down:
            return f.code == 0 ? Write({"down", at, x, y}) : Write({"mousedown", at, code, x, y});
        case InputFeed::Fed::Up:
            return f.code == 0 ? Write({"up", at, x, y}) : Write({"mouseup", at, code, x, y});
        case InputFeed::Fed::Move:
            return Write({"move", at, x, y});
        case InputFeed::Fed::TouchBegin:
            return Write({"touchdown", at, code, x, y});
        case InputFeed::Fed::TouchMove:
            return Write({"touchmove", at, code, x, y});
        case InputFeed::Fed::TouchEnd:
            return Write({"touchup", at, code, x, y});
        case InputFeed::Fed::TouchCancel:
            return Write({"touchcancel", at, code, x, y});
        case InputFeed::Fed::KeyDown:
        case InputFeed::Fed::KeyUp: {
            // A line without a key name would make Parse refuse the whole recording, so such keys
            // are left out.
            const std::string name = InputScript::KeyName(static_cast<KeyCode>(f.code));
            if (name.empty()) return;  // no game input reads it
            return Write({f.kind == InputFeed::Fed::KeyDown ? "keydown" : "keyup", at, name});
        }
        case InputFeed::Fed::ReleaseAll:
            return Write({"releaseall", at});
        case InputFeed::Fed::Screen: {
            // The window reports its size every frame; only changes are input.
            Recording& r = R();
            if (f.width == r.width && f.height == r.height && f.dpi == r.dpi) return;
            r.width = f.width;
            r.height = f.height;
            r.dpi = f.dpi;
            return Write({"screen", at, std::to_string(f.width), std::to_string(f.height), Text(f.dpi)});
        }
    }
}

// The window notices the game follows (the social layer pauses on them); hidden and minimised
// mean the same to it, and so do shown and restored.
void RecordWindow(AppEvent event) {
    const std::string at = Text(Time::realtimeSinceStartup());
    if (event == AppEvent::Hidden || event == AppEvent::Minimized) Write({"hide", at});
    if (event == AppEvent::Shown || event == AppEvent::Restored) Write({"show", at});
}
}  // namespace

bool SessionRecorder::Open(const std::string& path, const Start& start, std::string& error) {
    // Ends a recording still running, so the callbacks are not registered twice; if opening then
    // fails, `open` stays false and Frame does nothing.
    Close();
    Recording& r = R();
    Files::CreateWithMode(path);  // the run is the player's: theirs alone, whatever the umask
    r.out.open(path, std::ios::out | std::ios::trunc);
    if (!r.out) {
        error = "cannot write the session recording '" + path + "': " + std::strerror(errno);
        return false;
    }
    r.path = path;
    r.open = true;
    r.failed = false;
    // Zeros make the first reported screen differ from the stored one, so its dpi, which the size
    // line lacks, gets written.
    r.width = r.height = 0;
    r.dpi = 0;
    Write({"# ballchain session: replay with  ballchain --headless --input", path, "--seed", std::to_string(start.seed),
           "--trace FILE"});
    Write({"seed", std::to_string(start.seed)});
    if (start.level) Write({"level", std::to_string(*start.level)});
    Write({"size", std::to_string(start.width), std::to_string(start.height)});
    r.out.flush();
    // Registered after the settings are written, so that no event line lands above them.
    InputFeed::Observe(Record);
    r.windowHandler = AppEvents::Add(RecordWindow);
    return true;
}

// Call it after the frame's input has been fed: on replay, FeedFrame feeds what stands above this
// line before the game steps.
void SessionRecorder::Frame(double realSeconds) {
    Recording& r = R();
    if (!r.open) return;
    Write({"frame", Text(realSeconds)});
    // Flushing each frame leaves whole frames in the file if the game dies.
    r.out.flush();
}

void SessionRecorder::Close() {
    Recording& r = R();
    if (!r.open) return;
    // Detaching comes first, so no event is written to a closed stream.
    InputFeed::Observe(nullptr);
    AppEvents::Remove(r.windowHandler);
    r.out.flush();
    r.out.close();
    r.open = false;
}

bool SessionRecorder::IsOpen() { return R().open; }
