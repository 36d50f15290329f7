/*
 * Raise first updates the visibility and the Hidden pause, then calls the handlers, so they find
 * both already settled.
 */
#include "platform/loop/AppEvents.h"

#include <exception>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Pause.h"

namespace {
struct Entry {
    int id;
    AppEvents::Handler handler;
};
std::vector<Entry>& Handlers() {
    static std::vector<Entry> list;
    return list;
}
int g_nextId = 1;
}  // namespace

int AppEvents::Add(Handler handler) {
    // Reset leaves the counter alone, so an id from before it cannot remove a handler added later.
    const int id = g_nextId++;
    Handlers().push_back({id, std::move(handler)});
    return id;
}

void AppEvents::Remove(int id) {
    std::erase_if(Handlers(), [id](const Entry& e) { return e.id == id; });
}

void AppEvents::Raise(AppEvent event) {
    if (event == AppEvent::Hidden || event == AppEvent::Minimized) visible_ = false;
    if (event == AppEvent::Shown || event == AppEvent::Restored) visible_ = true;
    // Focus events leave `visible_` alone and just set the same pause again.
    Pause::Set(PauseReason::Hidden, !visible_);
    // A handler may add or remove handlers while this runs; one removed meanwhile still gets this
    // event.
    const std::vector<Entry> snapshot = Handlers();
    for (const Entry& e : snapshot) {
        try {
            e.handler(event);
        } catch (const std::exception& error) {
            Log::Error(std::string("app event handler failed: ") + error.what());
        }
    }
}

void AppEvents::Reset() {
    Handlers().clear();
    visible_ = true;
    Pause::Set(PauseReason::Hidden, false);
}
