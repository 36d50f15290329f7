/*
 * Collects the active scene's objects into one JSON document and hands it to an atomic file write.
 * Values are read at the moment of the call, so it belongs after the last frame has been stepped.
 */
#include "platform/app/Snapshot.h"

#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/scenes/Scene.h"
#include "platform/text/TextLabel.h"

namespace {
nlohmann::json Vector(const glm::vec3& v) { return nlohmann::json::array({v.x, v.y, v.z}); }
}  // namespace

bool Snapshot::Write(const std::string& path, std::string& error) {
    nlohmann::json objects = nlohmann::json::array();
    Scene& scene = Engine::ActiveScene();
    for (const auto& object : scene.objects()) {
        // The scale is the object's local one, without its parents' share; inactive objects in the
        // list are written too, marked by "active".
        nlohmann::json entry{{"path", object->path()},
                             {"active", object->activeInHierarchy()},
                             {"position", Vector(object->transform().position())},
                             {"scale", Vector(object->transform().localScale())}};
        if (const Renderer* renderer = object->GetComponent<Renderer>()) {
            const Color c = renderer->color();
            entry["color"] = nlohmann::json::array({c.r, c.g, c.b, c.a});
        }
        if (const TextLabel* label = object->GetComponent<TextLabel>()) entry["text"] = label->text();
        objects.push_back(std::move(entry));
    }
    const nlohmann::json doc{{"scene", scene.name()}, {"frame", Time::frameCount()}, {"objects", objects}};
    // Turning the document into text is inside the try as well, because dump throws on a string
    // that is not valid UTF-8; either failure becomes the returned error.
    try {
        Files::WriteAtomically(path, doc.dump(1));
    } catch (const std::exception& e) {
        error = "snapshot: " + std::string(e.what());
        return false;
    }
    return true;
}
