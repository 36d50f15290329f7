/*
 * Keeps one sink for the whole program; installing another replaces it, and reports without one
 * are dropped.
 */
#include "flow/EventTrace.h"

namespace {
EventTrace::Sink sink = nullptr;
}

void EventTrace::Install(Sink s) { sink = s; }
bool EventTrace::Active() { return sink != nullptr; }
void EventTrace::Report(const char* name, const nlohmann::json& payload) {
    if (sink) sink(name, payload);
}
