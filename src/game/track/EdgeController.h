#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"

/// Lays out a row of roots along a path when its level starts: `_rootSize` copies of the root
/// template at fractions 1/n, 2/n, ..., 1 of the path the template's positioner follows.
///
/// The template is an inactive object of the level scene, so that its copies keep the scene's
/// path and the chain's path follower; each copy is activated once it is placed, so its
/// detector starts from where it stands.
class EdgeController final : public Component {
public:
    static void Reflect(Fields<EdgeController>& f);

    const std::vector<Ref<GameObject>>& roots() const { return _roots; }

    /// The fraction of the path for root i (1..n) of n, as the layout computes it.
    static double RootFraction(int i, int n);

protected:
    void Awake() override;
    void ValidateLoaded() const override;

private:
    int _rootSize = 0;
    glm::vec3 _rootOffset{0.0f};
    std::vector<Ref<GameObject>> _roots;
    Ref<GameObject> _testSphere;
};
