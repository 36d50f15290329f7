#pragma once
#ifndef BALLCHAIN_ENGINE_INTERNALS
#error \
    "platform/scenes/internal/SceneBuilder.h is internal to the engine: only platform/ code, its tests and benchmarks may include it; game code uses the public headers of platform/scenes/"
#endif
// Engine-internal: builds scene objects from the JSON of a scene or template file.
#include <memory>
#include <string>
#include <vector>

#include "platform/scenes/Reflection.h"
#include "platform/scenes/internal/AssetSource.h"

class GameObject;

/// Reads one scene or template file into objects that are not part of any scene yet. Every
/// problem is collected as one message naming the file, object path, component and field;
/// with any problem the built objects are discarded.
class SceneBuilder final : public ReadContext {
public:
    /// Deepest object tree a file may build (templates it instantiates included).
    static constexpr int kMaxObjectDepth = 100;

    /// Builds from `file` (named in messages), taking templates and data assets from `assets`.
    SceneBuilder(std::string file, AssetSource& assets) : file_(std::move(file)), assets_(assets) {}
    ~SceneBuilder() override;

    /// A scene document: {"name": ..., "objects": [node, ...]}.
    bool BuildScene(const Json& document);
    /// A template document: one node, the template's root.
    bool BuildTemplate(const Json& document);

    /// Resolves the references read by ReadFields; false if any problem was found.
    bool Finish();

    /// The built objects, parents before children (empty after a failure).
    std::vector<std::unique_ptr<GameObject>> TakeObjects();
    const std::vector<std::string>& Errors() const { return errors_; }

    GameObject* FindPath(const std::string& path) override;
    GameObject& Template(const std::string& name) override;
    DataAsset& Asset(const std::string& name) override;
    void Defer(std::function<void()> resolve) override;

    /// Reads the fields of `json` (all keys but the listed reserved ones) into `target`,
    /// reporting errors at `objectPath` / `component`.
    void ReadFields(Object& target, const TypeInfo& type, const Json& json, const std::string& objectPath,
                    const std::string& component);

private:
    struct Location {
        std::string objectPath, component, field;
    };
    GameObject* BuildNode(const Json& node, GameObject* parent);
    void BuildChildren(GameObject& object, const Json& node, bool ofInstance);
    void OverrideNode(GameObject& object, const Json& node);
    void ApplyNode(GameObject& object, const Json& node, const Location& where, bool ofInstance);
    void ApplyTransform(GameObject& object, const Json& node);
    void AddComponents(GameObject& object, const Json& list, bool overrides);
    void Error(const Location& where, const std::string& message);
    void ValidateComponents();

    std::string file_;
    AssetSource& assets_;
    bool isTemplate_ = false;
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<std::pair<Location, std::function<void()>>> deferred_;
    Location current_;
    std::vector<std::string> errors_;
};
