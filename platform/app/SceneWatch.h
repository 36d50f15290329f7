#pragma once
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"

/// --watch: reloads the active scene when its file, or a template or data asset it uses,
/// changes on disk, for level designers. The files are checked before the reload: a scene
/// that would be refused leaves the running one in place, and its problems go to the log and
/// onto the screen (until a check passes). The stored level is not touched.
class SceneWatch {
public:
    /// Looks at the files' times at most every `period` seconds of real time.
    explicit SceneWatch(double period = 0.5) : period_(period) {}
    ~SceneWatch();
    SceneWatch(const SceneWatch&) = delete;
    SceneWatch& operator=(const SceneWatch&) = delete;

    /// Call once per frame before the frame is stepped: a reload it asks for is the next frame's
    /// first step, so no component of the old scene runs with templates read afresh.
    void Poll(double realSeconds);

    /// The problems of the last check, which kept the running scene (empty once one passes).
    const std::vector<std::string>& problems() const { return problems_; }
    int reloads() const { return reloads_; }
    /// The files watched for the active scene.
    std::vector<std::filesystem::path> files() const;

private:
    void Watch(int buildIndex);
    void Show(const std::string& text);

    double period_;
    double sinceLook_ = 0.0;
    int scene_ = -1;
    long run_ = -1;
    std::map<std::filesystem::path, std::filesystem::file_time_type> stamps_;
    std::vector<std::string> problems_;
    int reloads_ = 0;
    Ref<GameObject> overlay_;
};
