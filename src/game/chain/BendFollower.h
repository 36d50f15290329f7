#pragma once
#include "platform/objects/Component.h"
#include "platform/objects/Object.h"
#include "platform/scenes/Reflection.h"
#include "platform/spline/SplineFollower.h"
#include "platform/spline/SplinePositioner.h"

/// Keeps its object on the track a fixed fraction of the path ahead of the chain (behind it for
/// a negative offset). The chain controller compares the headings of two of these.
class BendFollower final : public Component {
public:
    static void Reflect(Fields<BendFollower>& f);

protected:
    void Start() override;
    void Update() override;

private:
    float _followOffset = 0.0f;
    Ref<SplineFollower> _splineFollower;
    Ref<SplinePositioner> _splinePositioner;
};
