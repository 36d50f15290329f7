#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/scenes/internal/SceneLoading.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/scenes/"
#endif
// Engine-internal: turning build-list entries into scenes, now or over the next frames.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/scenes/SceneManager.h"

/// Objects built from a scene file, not yet part of any scene. Dropped unused, they are deleted
/// without running any hook.
struct BuiltScene {
    int buildIndex = -1;
    std::string name;
    std::vector<std::unique_ptr<GameObject>> objects;

    BuiltScene() = default;
    BuiltScene(BuiltScene&&) noexcept = default;
    BuiltScene& operator=(BuiltScene&&) noexcept = default;
    ~BuiltScene();
};

namespace SceneLoading {
/// Builds the scene with this build index; on failure returns nothing and appends one message
/// per problem to `errors`.
std::optional<BuiltScene> BuildNow(int buildIndex, std::vector<std::string>& errors);
/// Logs why the scene with this build index was refused, one error line per problem.
void LogRefusal(int buildIndex, const std::vector<std::string>& errors);
/// How many scene loads have been refused since the program started.
int RefusedLoads();
void RequestSync(int buildIndex);
AsyncOperation RequestAsync(int buildIndex);
/// Applies a requested synchronous load, or an asynchronous one that is ready.
void ApplyPending(void (*apply)(BuiltScene));
/// Whether ApplyPending at the end of this frame will switch scenes (a synchronous request, or
/// an asynchronous load built a frame ago, which AdvanceAsync makes ready).
bool SwitchDue();
/// Moves the asynchronous load one stage on (called once per frame).
void AdvanceAsync();
void CancelAll();
}  // namespace SceneLoading
