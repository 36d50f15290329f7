/*
 * Edits the parsed scene by object name, so objects with other names, or with none, stay as they
 * are.
 */
#include "RigLoop.h"

#include <algorithm>
#include <string>

void LoopTheRig(nlohmann::json& scene) {
    auto& objects = scene["objects"];
    objects.erase(std::remove_if(objects.begin(), objects.end(),
                                 [](const nlohmann::json& o) { return o.value("name", "") == "EndTrigger"; }),
                  objects.end());
    for (nlohmann::json& object : objects) {
        if (object.value("name", "") == "Track") {
            // A reference into the scene, so the assignments below change it directly. The path
            // has to be the track's first component.
            nlohmann::json& path = object["components"][0];
            // Starts on the straight where the rig's chain and first ball stand.
            path["points"] = nlohmann::json::parse(R"([[0,0,0],[0,0,30],[0,0,40],[10,0,55],[0,0,70],[-10,0,85],
                [0,0,100],[0,0,130],[20,0,160],[50,0,160],[70,0,130],[70,0,-20],[50,0,-50],[20,0,-50],[0,0,-20]])");
            // Joins the last point (0,0,-20) to the first (0,0,0), straight along z.
            path["closed"] = true;
        }
        if (object.value("name", "") == "Chain")
            for (nlohmann::json& c : object["components"])
                if (c["type"] == "SplineFollower") c["startPercent"] = 0.0;
    }
}
