#pragma once
#include <memory>
#include <string>

class Scene;

/// Progress of an asynchronous scene load: 0 when started, rising to 1 in the frame the new
/// scene replaces the old ones.
class AsyncOperation {
public:
    struct State {
        float progress = 0.0f;
        bool done = false;
        bool failed = false;
    };
    AsyncOperation() = default;
    explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}
    float progress() const { return state_ ? state_->progress : 0.0f; }
    bool isDone() const { return state_ && state_->done; }
    /// The load was refused (bad index or bad scene file); progress then stays where it was.
    bool failed() const { return state_ && state_->failed; }

private:
    std::shared_ptr<State> state_;
};

/// The build list and scene loads. Every load replaces all open scenes (objects marked with
/// DontDestroyOnLoad survive) and takes effect after the current frame's work.
class SceneManager {
public:
    /// Number of scenes in the build list.
    static int sceneCountInBuildSettings();
    /// Loads the scene with this build index at the end of the frame. An unknown index is logged
    /// as an error and changes nothing.
    static void LoadScene(int buildIndex);
    /// Starts loading in the background of the next frames; the switch happens when progress
    /// reaches 1. An unknown index fails the operation with an error in the log.
    static AsyncOperation LoadSceneAsync(int buildIndex);
    /// The scene that new objects go into.
    static Scene& GetActiveScene();
    /// Name of the scene file for a build index, "" if out of range.
    static std::string SceneNameAt(int buildIndex);
};
