#pragma once
#include <memory>
#include <string>
#include <vector>

class GameObject;
class Transform;

/// A loaded scene: the objects it owns and the order of its top-level objects.
class Scene {
public:
    Scene(std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Index in the build list; -1 for the scene of objects that survive scene loads.
    int buildIndex() const { return buildIndex_; }
    /// Top-level objects in scene order.
    const std::vector<Transform*>& roots() const {
        Settle();
        return roots_;
    }
    /// Every object of the scene, parents before their children, in creation order.
    const std::vector<std::unique_ptr<GameObject>>& objects() const {
        Settle();
        return objects_;
    }
    int rootCount() const { return static_cast<int>(roots_.size() - rootHoles_); }

private:
    friend class Engine;
    friend class GameObject;
    friend class Transform;
    friend class SceneBuilder;
    friend class Lifecycle;
    friend class SceneCommit;
    friend void DontDestroyOnLoad(GameObject& object);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject& object);
    void AddRoot(Transform& root, int index = -1);
    void RemoveRoot(Transform& root);
    // Release and RemoveRoot leave holes (found through the index each object keeps of its
    // place), swept out before the lists are next read: tearing down a scene stays linear.
    void Settle() const;

    std::string name_;
    int buildIndex_;
    mutable std::vector<std::unique_ptr<GameObject>> objects_;
    mutable std::vector<Transform*> roots_;
    mutable std::size_t objectHoles_ = 0, rootHoles_ = 0;
};
