#pragma once
#include <nlohmann/json.hpp>

/// Where the event bus reports every raise, for a program that records its runs (the game's
/// --trace). Nothing is reported until a sink is installed; the bus knows nothing of files.
namespace EventTrace {
/// Receives the event's name ("OnBallDeath") and its payload (an object, empty for none).
using Sink = void (*)(const char* name, const nlohmann::json& payload);

/// Installs `sink` (nullptr removes it). The program installs it once, before its first frame.
void Install(Sink sink);
/// Whether a sink listens: raises build their payloads only then, so they stay allocation-free.
bool Active();
void Report(const char* name, const nlohmann::json& payload = nlohmann::json::object());
}  // namespace EventTrace
