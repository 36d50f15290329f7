#pragma once
// The rig level (assets/scenes/RigLevel.json) made endless, shared by the chain's stability
// tests and the chain frame benchmarks: its track becomes a closed loop of fifteen points whose
// first straight is an S-bend, the chain starts at its beginning and the end trigger goes.
#include <nlohmann/json.hpp>

/// Turns `scene`, the rig level as read from its file, into the looped rig, in place.
void LoopTheRig(nlohmann::json& scene);
