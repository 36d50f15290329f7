/*
 * Runs the engine just long enough for a reference scene's joints to be configured, then has the
 * data object store their anchors. The engine is left running on return, so the caller has to
 * reset it.
 */
#include "AnchorCapture.h"

#include "chain/AnchorPositionData.h"
#include "chain/Balls.h"
#include "platform/loop/Engine.h"
#include "platform/physics/ConfigurableJoint.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/SceneObjects.h"

bool CaptureAnchors(const std::string& scenePath, AnchorPositionData& data, std::string& error) {
    // The build list holds this one scene, which makes it index 0 for the start below.
    AssetDatabase::SetBuildList({scenePath});
    if (!Engine::Start(0)) {
        error = "the reference chain '" + scenePath + "' did not load (see the log)";
        return false;
    }
    Engine::Step(0.02);  // joints with automatic connected anchors are built, and measured, here
    // Joints already in the list would otherwise be saved along with the scene's own.
    data.configurableJoints.clear();
    for (Balls* ball : FindObjectsOfType<Balls>())
        if (auto* joint = ball->GetComponent<ConfigurableJoint>()) data.configurableJoints.emplace_back(joint);
    if (data.configurableJoints.empty()) {
        error = "the reference chain '" + scenePath + "' holds no ball with a joint";
        return false;
    }
    data.SaveData();
    data.configurableJoints.clear();  // scene joints: not part of the stored asset
    return true;
}
