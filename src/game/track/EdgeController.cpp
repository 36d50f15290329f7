/*
 * Places copies of a template along a path, once, in Awake. Each copy is instantiated, moved to
 * its fraction of the path, turned to this object's forward, recorded in `_roots` and only then
 * activated.
 */
#include "track/EdgeController.h"

#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/spline/SplinePositioner.h"
#include "track/RootEdgeController.h"

BALLCHAIN_COMPONENT(EdgeController);

void EdgeController::Reflect(Fields<EdgeController>& f) {
    f.Field("_rootSize", &EdgeController::_rootSize)
        .Field("_rootOffset", &EdgeController::_rootOffset)
        .Field("_testSphere", &EdgeController::_testSphere);
}

void EdgeController::ValidateLoaded() const {
    const GameObject* root = _testSphere.get();
    if (!root) throw FieldError("_testSphere", "must name the root template");
    // Awake uses this positioner and the detector below without a check, so a template lacking
    // either is refused at load.
    if (!root->GetComponent<SplinePositioner>())
        throw FieldError("_testSphere", "the root template needs a SplinePositioner on its top object");
    if (!root->GetComponentInChildren<RootEdgeController>(true))
        throw FieldError("_testSphere", "the root template needs a RootEdgeController on itself or a child");
}

// With n = 4 and i = 1 this is 25 * 1 * 0.01, about 0.25. Reordering the arithmetic can change the
// rounding; n must not be 0.
double EdgeController::RootFraction(int i, int n) {
    // In 32-bit floats as the layout has always computed it, then widened.
    return static_cast<double>((100.0f / static_cast<float>(n)) * static_cast<float>(i) * 0.01f);
}

void EdgeController::Awake() {
    const int n = _rootSize;
    // Counting from 1 puts the last root at the path's end and none at its start; a size of 0 or
    // less makes none.
    for (int i = 1; i <= n; ++i) {
        GameObject& copy = Instantiate(*_testSphere, transform().position() + _rootOffset, glm::quat(1, 0, 0, 0));
        RootEdgeController* detector = copy.GetComponentInChildren<RootEdgeController>(true);
        detector->transform().setLocalPosition({0.0f, _rootOffset.y, 0.0f});
        copy.GetComponent<SplinePositioner>()->SetPercent(RootFraction(i, n), false, false);
        // Set after SetPercent, so the facing comes from this object and not from the path.
        copy.transform().setRotation(Math::LookRotation(transform().forward()));
        _roots.emplace_back(copy);
        copy.SetActive(true);
    }
}
