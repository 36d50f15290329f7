/*
 * Turns parsed scene or template JSON into a tree of staged GameObjects that belong to no scene
 * yet. BuildScene and BuildTemplate send each root through BuildNode, which creates or clones an
 * object and lets ApplyNode fill in its flags, pose, components and children, recursing downwards.
 * Mistakes are collected in errors_ while the work goes on, so one run can report several. Finish
 * then resolves the deferred references and validates the components; a single error discards the
 * whole result. TakeObjects hands over the objects after a successful build.
 */
#include "platform/scenes/internal/SceneBuilder.h"

#include <algorithm>
#include <cstdint>
#include <set>

#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/internal/Cloning.h"

namespace {
// A key that ApplyNode or BuildNode learns to read must be added here too, or every file using it
// is refused as having an unknown key.
const std::set<std::string> kNodeKeys = {"name",  "active",     "layer",    "position", "rotation",
                                         "scale", "components", "children", "instance"};

// Reads one value with its codec, turning a DataError into a message.
template <class V>
bool ReadValue(const Json& j, V& out, ReadContext& ctx, std::string& error) {
    // On false, callers must ignore out and keep the old value. Exceptions other than DataError
    // pass through to the caller.
    try {
        FieldCodec<V>::Read(j, out, ctx);
        return true;
    } catch (const DataError& e) {
        error = e.what();
        return false;
    }
}
}  // namespace

// Discards whatever was not handed over. After TakeObjects the list is empty, so nothing is left
// to discard here.
SceneBuilder::~SceneBuilder() { Lifecycle::DiscardSilently(objects_); }

// Empty parts of the location are left out. File "a.json", object "Room/Door" and field "scale"
// give "a.json: object 'Room/Door', field 'scale': " followed by the message.
void SceneBuilder::Error(const Location& where, const std::string& message) {
    std::string text = file_;
    if (!where.objectPath.empty()) text += ": object '" + where.objectPath + "'";
    if (!where.component.empty()) text += ", component '" + where.component + "'";
    if (!where.field.empty()) text += ", field '" + where.field + "'";
    errors_.push_back(text + ": " + message);
}

bool SceneBuilder::BuildScene(const Json& document) {
    if (!document.is_object()) {
        Error({}, "a scene file holds a JSON object with an \"objects\" list");
        return false;
    }
    // An unknown key does not stop the build, but the recorded error makes Finish refuse the file
    // at the end.
    for (auto it = document.begin(); it != document.end(); ++it)
        if (it.key() != "name" && it.key() != "objects") Error({}, "unknown key '" + it.key() + "'");
    auto objects = document.find("objects");
    if (objects == document.end() || !objects->is_array()) {
        Error({}, "missing \"objects\" list");
        return false;
    }
    // The result of BuildNode can be ignored: a refused node has already recorded its error, and
    // its siblings are still built.
    for (const Json& node : *objects) BuildNode(node, nullptr);
    return Finish();
}

bool SceneBuilder::BuildTemplate(const Json& document) {
    // Set before any node is built, because FindPath and Finish both behave differently for
    // templates.
    isTemplate_ = true;
    if (!document.is_object()) {
        Error({}, "a template file holds one JSON object, the template's root");
        return false;
    }
    BuildNode(document, nullptr);
    return Finish();
}

bool SceneBuilder::Finish() {
    // Resolvers run only once the whole tree exists, so a field can refer to an object that
    // appears later in the file. Each one reports its failure at the location saved by Defer.
    for (auto& [where, resolve] : deferred_) {
        try {
            resolve();
        } catch (const DataError& e) {
            Error(where, e.what());
        }
    }
    deferred_.clear();
    // A template's own checks may leave to the placing scene what only a scene can give.
    if (isTemplate_)
        for (const auto& object : objects_) object->isTemplate_ = true;
    // Component checks are skipped after an earlier error, since they would then judge components
    // whose fields may not have been read.
    if (errors_.empty()) ValidateComponents();
    if (!errors_.empty()) Lifecycle::DiscardSilently(objects_);
    return errors_.empty();
}

// Checks that need the whole file: a component's own rules about its values and its siblings.
void SceneBuilder::ValidateComponents() {
    for (const auto& object : objects_) {
        for (const auto& component : object->components_) {
            // Each component is tried on its own, so one failure does not hide the next. A
            // FieldError also tells which field is at fault, while for a DataError the location
            // stops at the component.
            try {
                component->ValidateLoaded();
            } catch (const FieldError& e) {
                Error({object->path(), component->typeName(), e.field()}, e.what());
            } catch (const DataError& e) {
                Error({object->path(), component->typeName(), ""}, e.what());
            }
        }
    }
}

std::vector<std::unique_ptr<GameObject>> SceneBuilder::TakeObjects() {
    // The root pointers refer to objects that are about to change owner, so they are dropped along
    // with them. The list keeps its creation order, in which a template's root comes first.
    roots_.clear();
    return std::move(objects_);
}

namespace {
// Objects from the root down to `object`, itself included.
int DepthOf(const GameObject& object) {
    // Counting starts at 1 for the object itself, so a root has depth 1 and its grandchild depth
    // 3.
    int depth = 1;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) ++depth;
    return depth;
}

// Levels of the hierarchy below and including `root`.
int HeightOf(const Transform& root) {
    // A transform without children gives 0 + 1 = 1; a root with a child and a grandchild gives 3.
    int height = 0;
    for (int i = 0; i < root.childCount(); ++i) height = std::max(height, HeightOf(root.GetChild(i)));
    return height + 1;
}
}  // namespace

// Creates one object with its subtree and returns it, or returns null after recording why the node
// was refused. A refused node's children are not visited.
GameObject* SceneBuilder::BuildNode(const Json& node, GameObject* parent) {
    // Ends in a slash so that a name can be appended directly; messages about the parent cut that
    // last character off again.
    const std::string parentPath = parent ? parent->path() + "/" : "";
    const int depth = parent ? DepthOf(*parent) + 1 : 1;
    // Checked before anything is created, which also bounds the recursion through nested
    // "children" lists.
    if (depth > kMaxObjectDepth) {
        Error({parentPath.substr(0, parentPath.size() - 1)},
              "the object tree is deeper than " + std::to_string(kMaxObjectDepth) + " levels");
        return nullptr;
    }
    if (!node.is_object()) {
        Error({parentPath.empty() ? "" : parentPath.substr(0, parentPath.size() - 1)},
              "an object must be a JSON object, got " + field_detail::Describe(node));
        return nullptr;
    }
    // The name is settled in three steps, each overriding the one before: the default, the
    // template's name for an instance, then an explicit "name".
    std::string name = "GameObject";
    if (auto it = node.find("instance"); it != node.end()) {
        if (!it->is_string()) {
            Error({parentPath + "?"}, "\"instance\" must name a template");
            return nullptr;
        }
        name = it->get<std::string>();
    }
    if (auto it = node.find("name"); it != node.end()) {
        // A slash separates the steps of a path in FindPath, so an object with one in its name
        // could not be found by its path.
        if (!it->is_string() || it->get<std::string>().empty() ||
            it->get<std::string>().find('/') != std::string::npos) {
            Error({parentPath + "?"}, "\"name\" must be a non-empty string without '/'");
            return nullptr;
        }
        name = it->get<std::string>();
    }
    const Location where{parentPath + name, "", ""};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kNodeKeys.count(it.key())) Error(where, "unknown key '" + it.key() + "'");

    GameObject* object = nullptr;
    if (auto it = node.find("instance"); it != node.end()) {
        try {
            const GameObject& original = assets_.Template(it->get<std::string>());
            // The template's root itself takes up level depth, hence the minus one: a template 3
            // levels high placed at depth 4 reaches level 4 - 1 + 3 = 6. The check comes before
            // cloning, so a refused template leaves no copies behind.
            if (depth - 1 + HeightOf(original.transform()) > kMaxObjectDepth)
                throw DataError("with template '" + it->get<std::string>() + "' the object tree is deeper than " +
                                std::to_string(kMaxObjectDepth) + " levels");
            auto copies = Cloning::CloneHierarchy(original);
            // The first copy is the root of the cloned hierarchy. Its pointer is taken before the
            // loop moves the owning pointers into objects_; the object itself stays where it is.
            object = copies.front().get();
            for (auto& copy : copies) {
                copy->staged_ = true;
                objects_.push_back(std::move(copy));
            }
        } catch (const DataError& e) {
            Error(where, e.what());
            // Failures other than DataError while fetching or cloning the template also become an
            // error of this file, so the remaining nodes still get checked.
            return nullptr;
        } catch (const std::exception& e) {
            Error(where, e.what());
            return nullptr;
        }
    } else {
        std::unique_ptr<GameObject> owned(new GameObject());
        owned->staged_ = true;
        object = owned.get();
        objects_.push_back(std::move(owned));
    }
    object->setName(name);
    if (parent) {
        // Both ends of the link must be set, or walks up and down the tree would disagree. As with
        // the pose fields in ApplyTransform, a direct write to parent_ is followed by Invalidate.
        object->transform().parent_ = &parent->transform();
        object->transform().Invalidate();
        parent->transform().children_.push_back(&object->transform());
    } else {
        roots_.push_back(object);
    }

    // Comes after linking, because error messages use the object's path and the depth check of its
    // children walks up through parent_.
    ApplyNode(*object, node, where, node.contains("instance"));
    return object;
}

// Children of a template instance that name a child the template already has change that
// child (its flags, pose, components and own children); any other entry adds a new child.
void SceneBuilder::BuildChildren(GameObject& object, const Json& node, bool ofInstance) {
    auto it = node.find("children");
    if (it == node.end()) return;
    if (!it->is_array()) {
        Error({object.path()}, "\"children\" must be a list");
        return;
    }
    for (const Json& child : *it) {
        GameObject* existing = nullptr;
        // An entry with its own "instance" is a request for a new child, even if its name matches
        // an existing one.
        if (ofInstance && child.is_object() && !child.contains("instance")) {
            if (auto name = child.find("name"); name != child.end() && name->is_string())
                if (Transform* found = object.transform().Find(name->get<std::string>()))
                    if (found->parent() == &object.transform()) existing = &found->gameObject();
        }
        if (existing)
            OverrideNode(*existing, child);
        else
            BuildNode(child, &object);
    }
}

void SceneBuilder::OverrideNode(GameObject& object, const Json& node) {
    const Location where{object.path(), "", ""};
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!kNodeKeys.count(it.key())) Error(where, "unknown key '" + it.key() + "'");
    // Passing true keeps the override rules in force further down, so the entry's own children and
    // components are matched against the template's as well. The name only served to find the
    // object and is not changed.
    ApplyNode(object, node, where, true);
}

// What a scene node says of its object, alike for a new object and for a template's child it
// overrides: flags, pose, components and children.
void SceneBuilder::ApplyNode(GameObject& object, const Json& node, const Location& where, bool ofInstance) {
    // A missing key leaves the current value alone, which is how an override keeps what the
    // template set. A value of the wrong kind is reported and also leaves the old one in place.
    if (auto it = node.find("active"); it != node.end()) {
        if (it->is_boolean())
            object.activeSelf_ = it->get<bool>();
        else
            Error(where, "\"active\" must be true or false");
    }
    // Signed and unsigned numbers are tested apart: -1 fails the lower bound, 31 passes, 32 fails,
    // and 3.0 is refused because it is not stored as an integer.
    if (auto it = node.find("layer"); it != node.end()) {
        // Compared in 64 bits: 4294967298 must not pass as the 2 it becomes in an int.
        if (it->is_number_integer() &&
            (it->is_number_unsigned() ? it->get<std::uint64_t>() < 32
                                      : it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 32))
            object.layer_ = static_cast<int>(it->get<std::int64_t>());
        else
            Error(where, "\"layer\" must be an integer from 0 to 31");
    }
    ApplyTransform(object, node);
    if (auto it = node.find("components"); it != node.end()) {
        if (it->is_array())
            AddComponents(object, *it, ofInstance);
        else
            Error(where, "\"components\" must be a list");
    }
    BuildChildren(object, node, ofInstance);
}

void SceneBuilder::ApplyTransform(GameObject& object, const Json& node) {
    // The object's path is only made for an error: most scene objects have a transform.
    Transform& t = object.transform();
    // The values are local to the parent and written straight to the fields; the single Invalidate
    // at the end covers all three.
    std::string error;
    if (auto it = node.find("position"); it != node.end()) {
        glm::vec3 v;
        if (ReadValue(*it, v, *this, error))
            t.localPosition_ = v;
        else
            Error({object.path(), "", "position"}, error);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        glm::quat q;
        if (ReadValue(*it, q, *this, error))
            t.localRotation_ = q;
        else
            Error({object.path(), "", "rotation"}, error);
    }
    if (auto it = node.find("scale"); it != node.end()) {
        glm::vec3 v;
        if (ReadValue(*it, v, *this, error))
            t.localScale_ = v;
        else
            Error({object.path(), "", "scale"}, error);
    }
    t.Invalidate();
}

void SceneBuilder::AddComponents(GameObject& object, const Json& list, bool overrides) {
    const std::string path = object.path();
    for (const Json& entry : list) {
        // The key's presence is tested before entry["type"], since operator[] on a const JSON
        // object requires the key to exist.
        if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
            Error({path}, "a component must be an object with a \"type\"");
            continue;
        }
        const std::string type = entry["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        // A registered type of another kind gets the same message as an unregistered one, and only
        // components get past this point.
        if (!info || info->kind != TypeKind::Component) {
            Error({path, type}, "unknown component type");
            continue;
        }
        Component* component = nullptr;
        // On a template instance, an entry of a type the template has changes that component.
        if (overrides) {
            for (const auto& c : object.components_)
                if (std::type_index(typeid(*c)) == info->type) {
                    component = c.get();
                    break;
                }
        }
        if (!component) {
            // Ownership passes from made to components_ through the raw pointer, as the registry
            // returns an Object and the list holds Components. The owner link is set before
            // ReadFields runs, so the component already knows its object while its fields are
            // read.
            std::unique_ptr<Object> made = info->create();
            component = dynamic_cast<Component*>(made.get());
            made.release();
            component->gameObject_ = &object;
            object.components_.emplace_back(component);
        }
        if (auto it = entry.find("enabled"); it != entry.end()) {
            if (it->is_boolean())
                component->enabled_ = it->get<bool>();
            else
                Error({path, type, "enabled"}, "expected true or false");
        }
        ReadFields(*component, *info, entry, path, type);
    }
}

void SceneBuilder::ReadFields(Object& target, const TypeInfo& type, const Json& json, const std::string& objectPath,
                              const std::string& component) {
    for (auto it = json.begin(); it != json.end(); ++it) {
        // AddComponents has already dealt with these two keys; without the skip they would be
        // looked up as ordinary fields.
        if (it.key() == "type" || it.key() == "enabled") continue;
        const FieldInfo* field = type.Find(it.key());
        // Must be set before the read, because a field that calls Defer has this location saved
        // with its resolver.
        current_ = {objectPath, component, it.key()};
        if (!field) {
            Error(current_, "unknown field");
            continue;
        }
        try {
            field->read(target, *it, *this);
        } catch (const DataError& e) {
            Error(current_, e.what());
        }
    }
    // Cleared so that a later Defer from outside this loop cannot be blamed on the last field read
    // here.
    current_ = {};
}

GameObject* SceneBuilder::FindPath(const std::string& path) {
    // In a template, paths start below its single root, so "" and "." mean the root itself and
    // "Arm/Hand" starts at the root's child Arm.
    if (isTemplate_) {
        if (roots_.empty()) return nullptr;
        if (path.empty() || path == ".") return roots_.front();
        Transform* found = roots_.front()->transform().Find(path);
        return found ? &found->gameObject() : nullptr;
    }
    // In a scene the first step names a root: "Room/Door/Handle" looks for Door/Handle below a
    // root called Room. Without a slash, first is the whole path.
    const std::size_t slash = path.find('/');
    const std::string first = path.substr(0, slash);
    for (GameObject* root : roots_) {
        if (root->name() != first) continue;
        if (slash == std::string::npos) return root;
        // Roots may share a name, so a failed search below one of them moves on to the next; the
        // first match in file order wins.
        if (Transform* found = root->transform().Find(path.substr(slash + 1))) return &found->gameObject();
    }
    return nullptr;
}

GameObject& SceneBuilder::Template(const std::string& name) { return assets_.Template(name); }

DataAsset& SceneBuilder::Asset(const std::string& name) {
    DataAsset* asset = assets_.FindAsset(name);
    // Thrown rather than recorded, so that ReadFields or Finish can catch it and add the location
    // of the field being read.
    if (!asset) throw DataError("no data asset named '" + name + "'");
    return *asset;
}

// Copies the current location, since current_ will have moved on by the time Finish runs the
// resolver.
void SceneBuilder::Defer(std::function<void()> resolve) { deferred_.emplace_back(current_, std::move(resolve)); }
