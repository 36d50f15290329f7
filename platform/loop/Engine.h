#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/scenes/Scene.h"

class Component;
class GameObject;

/// A backend service stepped by the engine (physics, tweens, rendering). Modules register once
/// at start-up; the engine calls them at their place in the frame.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    /// One physics step of `dt` game seconds, after the components' FixedUpdate.
    virtual void FixedStep(float /*dt*/) {}
    /// After the physics step: deliver trigger, collision and joint-break notices.
    virtual void DeliverNotices() {}
    /// After routines and delayed calls, in game time (tweens).
    virtual void LateFrame(float /*dt*/) {}
    /// Draw the frame.
    virtual void Render() {}
    /// The engine is being reset (tests) or shut down: drop all state.
    virtual void Reset() {}
};

/// What the frame loop traces for tools and tests (--trace): scene loads and event raises.
struct TraceSink {
    std::function<void(int buildIndex, const std::string& name)> sceneLoaded;
};

/// The engine: loaded scenes, the frame loop, lifecycle calls, destruction, scene switches.
///
/// Frame order: (1) pending scene load; (2) input; (3) fixed steps: FixedUpdate, physics,
/// notices; (4) Start of new components; (5) Update, then LateUpdate; (6) routines and delayed
/// calls; (7) module late frame (tweens); (8) render; (9) end-of-frame waits; (10) destructions,
/// then a requested scene load. A real frame longer than Time::maximumFrameTime runs (1)-(10)
/// several times, (8) only the last time; the input of the real frame comes in the first.
class Engine {
public:
    /// Runs one frame of `realSeconds` of real time: one drawn frame, run as several frames
    /// when it is longer than Time::maximumFrameTime of game time.
    static void Step(double realSeconds);
    /// Drops every scene, object, routine, module state, input and timer; the build list and
    /// registered modules stay. Used between tests and at shut-down.
    static void Reset();
    /// Loads build index 0 (or `buildIndex`) now, as the first scene of a run. Returns false
    /// (with the error logged) when the scene cannot be loaded.
    static bool Start(int buildIndex = 0);

    /// Tells every awake component that the application is quitting (OnApplicationQuit), then
    /// applies the destructions that requested.
    static void Quit();

    static void AddModule(EngineModule& module);
    static void RemoveModule(EngineModule& module);

    /// Active scene first, then the scene of objects that survive loads.
    static const std::vector<Scene*>& LoadedScenes();
    static Scene& ActiveScene();
    /// The scene of DontDestroyOnLoad objects.
    static Scene& PersistentScene();

    /// Every live, awake component in creation order (for modules that visit components).
    static const std::vector<Component*>& Components();

    static TraceSink& Trace();
    /// Grows with every Reset(): state kept "for this run" outside the engine compares it.
    static long runNumber();
    /// Scenes made active since the start of this run (a scene loaded again counts again): a
    /// change tells a frame that it is the first of a new scene.
    static long sceneLoads();
    /// Whether a scene switch is due at the end of the frame being run: a load requested before
    /// now, or an asynchronous one built and switching in this frame. The renderer asks it to
    /// keep the old scene's last frame while it still can.
    static bool sceneSwitchDue();
    /// True while the engine runs lifecycle calls (used to defer structural changes).
    static int frameDepth();

    /// Calls `call` guarded: a thrown exception is logged as "<what> of <component> failed: ..."
    /// and swallowed. Returns whether it completed.
    template <class F>
    static bool Guard(const Component* component, const char* what, F&& call) {
        try {
            call();
            return true;
        } catch (...) {
            ReportFailure(component, what, std::current_exception());
            return false;
        }
    }
    /// Logs a failure caught at the callback boundary.
    static void ReportFailure(const Component* component, const char* what, std::exception_ptr error);

private:
    static void RunFrame(double capped, double realSeconds, bool draw);
};
