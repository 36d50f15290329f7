#include "platform/app/TraceFile.h"

#include <cerrno>
#include <cstring>
#include <fstream>

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

namespace {
std::ofstream& Stream() {
    static std::ofstream stream;
    return stream;
}
}  // namespace

bool TraceFile::Open(const std::string& path, std::string& error) {
    Close();
    Stream().open(path, std::ios::out | std::ios::trunc);
    if (!Stream()) {
        error = "cannot open trace file '" + path + "': " + std::strerror(errno);
        return false;
    }
    open_ = true;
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
