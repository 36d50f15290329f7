#pragma once
#include <vector>

#include "platform/Math.h"
#include "platform/objects/Object.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scenes/DataAsset.h"
#include "platform/scenes/Reflection.h"

/// Joint anchors captured from a reference chain. New balls take them in order while some have
/// not been handed out, then at random. The index is state of the asset, shared by every scene.
class AnchorPositionData final : public DataAsset {
public:
    static void Reflect(Fields<AnchorPositionData>& f);

    /// The joints of a reference chain; only the authoring step reads them.
    std::vector<Ref<ConfigurableJoint>> configurableJoints;
    /// The captured connected anchors, one per joint, in the joints' order.
    std::vector<glm::vec3> savedAnchorPositions;

    /// The index of the last anchor handed out in order; never below 0.
    int CurrentIndex() const { return _currentIndex; }
    void SetCurrentIndex(int value);
    void ResetIndex() { _currentIndex = 0; }

    /// The connected anchor for the next new ball: the next one in order while any is left,
    /// else a random one. Throws when the asset holds no anchors at all.
    glm::vec3 GetRandomAnchorPosition();
    /// Authoring step: fills savedAnchorPositions from the connected anchors of configurableJoints.
    void SaveData();

protected:
    void OnEnable() override;

private:
    int _currentIndex = 0;
};
