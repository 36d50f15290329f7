/*
 * Scene loads, events and the state lines from FrameEnded all go through Write, which stamps them
 * with frame and time and does nothing unless Open has succeeded. The stream is shared by the
 * whole process. The state count is stored apart from it, so it can be registered before Open and
 * survives Close.
 */
#include "platform/app/TraceFile.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/Digest.h"
#include "platform/files/Files.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/physics/Physics.h"

namespace {
std::ofstream& Stream() {
    static std::ofstream stream;
    return stream;
}

struct StateCount {
    std::string name;
    std::function<long()> count;
};
StateCount& Count() {
    static StateCount count;
    return count;
}
double& LastStateSecond() {
    static double second = 0.0;
    return second;
}
}  // namespace

bool TraceFile::Open(const std::string& path, std::string& error) {
    Close();
    Files::CreateWithMode(path);  // the run is the player's: theirs alone, whatever the umask
    Stream().open(path, std::ios::out | std::ios::trunc);
    if (!Stream()) {
        error = "cannot open trace file '" + path + "': " + std::strerror(errno);
        return false;
    }
    open_ = true;
    // Opened at 3.4 this holds 3, so the first state line waits until game time reaches 4.
    LastStateSecond() = std::floor(Time::time());
    Engine::Trace().sceneLoaded = [](int index, const std::string& name) {
        Write({{"type", "scene"}, {"index", index}, {"name", name}});
    };
    return true;
}

void TraceFile::Close() {
    if (!open_) return;
    Stream().flush();
    Stream().close();
    open_ = false;
    Engine::Trace().sceneLoaded = nullptr;
}

void TraceFile::Write(const nlohmann::json& record) {
    if (!open_) return;
    nlohmann::ordered_json line;
    line["frame"] = Time::frameCount();
    line["time"] = Time::time();
    // Insertion order is kept, so frame and time lead; a record key of the same name replaces the
    // value in place.
    for (auto it = record.begin(); it != record.end(); ++it) line[it.key()] = it.value();
    // Flushed line by line: a reader that follows the file while the game runs (a browser test,
    // a run that crashes) sees every record written so far.
    Stream() << line.dump() << '\n' << std::flush;
}

void TraceFile::Event(const char* name, const nlohmann::json& payload) {
    nlohmann::json record = {{"type", "event"}, {"name", name}};
    for (auto it = payload.begin(); it != payload.end(); ++it) record[it.key()] = it.value();
    Write(record);
}

void TraceFile::SetStateCount(std::string name, std::function<long()> count) {
    Count() = {std::move(name), std::move(count)};
}

std::string TraceFile::StateHash() {
    Digest digest;
    Physics::AddStateTo(digest);
    if (Count().count) digest.Add(Count().count());
    return digest.Hex();
}

void TraceFile::FrameEnded() {
    if (!open_) return;
    const double second = std::floor(Time::time());
    // A frame that jumps from 3.9 to 6.2 writes one state line, and later frames within second 6
    // return here.
    if (second <= LastStateSecond()) return;
    LastStateSecond() = second;
    nlohmann::json record = {{"type", "state"}, {"hash", StateHash()}};
    // StateHash has already called the count once, so it must give the same value twice running
    // for the line to match its hash.
    if (Count().count) record[Count().name] = Count().count();
    Write(record);
}
