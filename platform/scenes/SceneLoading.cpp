/*
 * Turns build-list indices into built scenes and hands them to a callback that makes the switch. A
 * synchronous request stays a bare index until ApplyPending builds and applies it. An asynchronous
 * one is built by one AdvanceAsync call, marked ready by the next, then applied by ApplyPending.
 * Both wait in one shared record with a single slot per kind, so a later valid request displaces
 * an earlier one. A refused build is logged and never reaches the callback.
 */
#include "platform/scenes/internal/SceneLoading.h"

#include "platform/Log.h"
#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/internal/SceneBuilder.h"

namespace {
struct AsyncLoad {
    int buildIndex = -1;
    // Shared with the AsyncOperation the caller holds; a load dropped here must set `failed`
    // first, or that caller would wait forever.
    std::shared_ptr<AsyncOperation::State> state;
    std::optional<BuiltScene> built;
    bool ready = false;  // built a frame ago: switch now
};

struct Loading {
    std::optional<int> pendingSync;
    std::optional<AsyncLoad> async;
};

Loading& L() {
    static auto* loading = new Loading();  // never destroyed, see Engine.cpp
    return *loading;
}

// A document without a string `name` takes the file's stem: `levels/Track.json` gives `Track`.
std::string SceneName(const std::string& path, const Json& doc) {
    if (doc.is_object())
        if (auto it = doc.find("name"); it != doc.end() && it->is_string()) return it->get<std::string>();
    return std::filesystem::path(path).stem().string();
}

bool ValidIndex(int buildIndex, std::string& error) {
    const int count = static_cast<int>(AssetDatabase::BuildList().size());
    if (buildIndex >= 0 && buildIndex < count) return true;
    error = "cannot load scene " + std::to_string(buildIndex) + ": the build list has " + std::to_string(count) +
            " scenes (0.." + std::to_string(count - 1) + ")";
    return false;
}
}  // namespace

// A moved-from scene has an empty list, so only the last holder discards the objects.
BuiltScene::~BuiltScene() { Lifecycle::DiscardSilently(objects); }

namespace SceneLoading {
std::optional<BuiltScene> BuildNow(int buildIndex, std::vector<std::string>& errors) {
    std::string error;
    if (!ValidIndex(buildIndex, error)) {
        errors.push_back(error);
        return std::nullopt;
    }
    const std::string& relative = AssetDatabase::BuildList()[static_cast<std::size_t>(buildIndex)];
    auto doc = AssetDatabase::ReadJson(AssetDatabase::Root() / relative, error);
    if (!doc) {
        errors.push_back(error);
        return std::nullopt;
    }
    SceneBuilder builder(relative, DatabaseAssets());
    if (!builder.BuildScene(*doc)) {
        errors.insert(errors.end(), builder.Errors().begin(), builder.Errors().end());
        return std::nullopt;
    }
    BuiltScene built;
    built.buildIndex = buildIndex;
    built.name = SceneName(relative, *doc);
    built.objects = builder.TakeObjects();
    return built;
}

namespace {
int g_refused = 0;
}  // namespace

int RefusedLoads() { return g_refused; }

void LogRefusal(int buildIndex, const std::vector<std::string>& errors) {
    ++g_refused;
    Log::Error("scene " + std::to_string(buildIndex) + " refused:");
    for (const std::string& e : errors) Log::Error(e);
}

void RequestSync(int buildIndex) {
    std::string error;
    if (!ValidIndex(buildIndex, error)) {
        Log::Error(error);
        return;
    }
    L().pendingSync = buildIndex;
}

AsyncOperation RequestAsync(int buildIndex) {
    auto state = std::make_shared<AsyncOperation::State>();
    std::string error;
    // A bad index fails only its own operation; a load already under way continues.
    if (!ValidIndex(buildIndex, error)) {
        Log::Error(error);
        state->failed = true;
        return AsyncOperation(state);
    }
    if (L().async) L().async->state->failed = true;  // a newer request replaces an older one
    AsyncLoad load;
    load.buildIndex = buildIndex;
    load.state = state;
    L().async = std::move(load);
    return AsyncOperation(state);
}

void AdvanceAsync() {
    auto& async = L().async;
    if (!async) return;
    if (!async->built) {
        std::vector<std::string> errors;
        // The whole build runs inside this call, so progress jumps from 0 to 0.9 and the switch
        // waits for a later call.
        async->built = BuildNow(async->buildIndex, errors);
        if (!async->built) {
            LogRefusal(async->buildIndex, errors);
            async->state->failed = true;
            async.reset();
            return;
        }
        async->state->progress = 0.9f;
        return;
    }
    async->ready = true;
}

bool SwitchDue() {
    const Loading& l = L();
    // A built load counts even before `ready` is set, so this can be asked ahead of the
    // AdvanceAsync call that sets it.
    return l.pendingSync.has_value() || (l.async && l.async->built);
}

void ApplyPending(void (*apply)(BuiltScene)) {
    Loading& l = L();
    if (l.pendingSync) {
        const int index = *l.pendingSync;
        // Cleared before building, so a refused scene is not tried again on the next call. The
        // asynchronous load is given up even if this build then fails.
        l.pendingSync.reset();
        if (l.async) {
            l.async->state->failed = true;
            l.async.reset();
        }
        std::vector<std::string> errors;
        auto built = BuildNow(index, errors);
        if (!built) {
            LogRefusal(index, errors);
            Log::Error("staying on the current scene");
            return;
        }
        apply(std::move(*built));
        return;
    }
    if (l.async && l.async->ready) {
        AsyncLoad load = std::move(*l.async);
        // The slot is emptied before the callback runs, so a load requested from inside `apply` is
        // kept for later.
        l.async.reset();
        load.state->progress = 1.0f;
        load.state->done = true;
        apply(std::move(*load.built));
    }
}

void CancelAll() {
    L().pendingSync.reset();
    if (L().async) L().async->state->failed = true;
    L().async.reset();
}
}  // namespace SceneLoading
