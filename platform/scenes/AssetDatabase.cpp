/*
 * Finds the game's asset folder, reads its JSON files and keeps the templates and data assets made
 * from them, in one shared Database that the methods here work on. Root() settles the folder on
 * first use; a build list then names the scenes, LoadDataAssets fills the assets by name, and
 * Template builds a template when it is first asked for. SceneBuilder gets its templates and
 * assets back through DatabaseAssets(), so building one template can lead to another call of
 * Template. Validation runs the same loading code and gathers messages, and Refresh rereads
 * changed files and applies them only if nothing failed. Clear drops what was loaded but keeps the
 * root and the build list.
 */
#include "platform/scenes/AssetDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <typeindex>

#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/files/internal/JsonText.h"
#include "platform/loop/internal/Lifecycle.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/DataAsset.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/internal/SceneBuilder.h"
#include "platform/scenes/internal/SceneLoading.h"

namespace fs = std::filesystem;

namespace {
struct TemplateEntry {
    std::vector<std::unique_ptr<GameObject>> objects;  // root first
};

// The shared state. An empty root means not chosen yet. Templates and assets are owned here, so
// references handed out by Template and FindAsset last only until Clear, or for templates also
// until a successful Refresh.
struct Database {
    fs::path root;
    std::vector<std::string> buildList;
    std::map<std::string, TemplateEntry> templates;
    std::vector<std::string> loadingTemplates;  // guards against a template that contains itself
    std::map<std::string, std::unique_ptr<DataAsset>> assets;
    std::vector<fs::path> loadedAssetFiles;
    std::map<fs::path, std::string> assetText;  // each data asset file as it was last read

    ~Database() {
        for (auto& [name, entry] : templates) Lifecycle::DiscardSilently(entry.objects);
    }
};

Database& D() {
    static auto* db = new Database();  // never destroyed, see Engine.cpp
    return *db;
}

// The folder of the running program, or empty where the platform does not tell.
fs::path ProgramFolder() {
    std::error_code ec;
    // The link exists on Linux; elsewhere the read fails and the empty result makes FindRoot skip
    // its climb and fall back to the working folder.
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : exe.parent_path();
}

// Where the asset folder was found, and the places looked at on the way (for the message when
// none holds a build list).
struct FoundRoot {
    fs::path root;
    std::string source;              // "--assets", "BALLCHAIN_ASSETS", or empty: found by looking
    std::vector<fs::path> searched;  // the candidates tried, in order
};

// Found from the program's own place, so that a built tree or an installation that is moved
// still finds its assets: an `assets` folder beside the program or above it (a build tree), or
// share/ballchain/assets of the prefix the program is installed under; last the working folder.
FoundRoot FindRoot() {
    // The variable wins without a look at the folder, and an empty value counts as unset. A wrong
    // folder shows up later in CheckFolder, which names the source kept here.
    if (const char* env = std::getenv("BALLCHAIN_ASSETS"); env && *env) return {env, "BALLCHAIN_ASSETS", {}};
    FoundRoot found;
    std::error_code ec;
    // Climbs from the program's folder to the file system root, trying two places at each step.
    // For a program in /opt/game/bin it tries /opt/game/bin/assets,
    // /opt/game/bin/share/ballchain/assets, then the same two under /opt/game, and so on; the
    // first with a build.json wins.
    for (fs::path dir = ProgramFolder(); !dir.empty(); dir = dir.parent_path()) {
        for (const fs::path& candidate : {dir / "assets", dir / "share" / "ballchain" / "assets"}) {
            found.searched.push_back(candidate);
            if (fs::is_regular_file(candidate / "build.json", ec)) {
                found.root = candidate;
                return found;
            }
        }
        // The root folder is its own parent, so without this stop the climb would never end.
        if (dir == dir.parent_path()) break;
    }
    found.root = "assets";  // relative to the working folder, where nothing else was found
    found.searched.push_back(fs::absolute("assets", ec));
    return found;
}

// How the current root was chosen. Root() and SetRoot write it together with the root, and
// CheckFolder reads it to word its message.
FoundRoot& Found() {
    static FoundRoot found;
    return found;
}

// The path as messages show it, relative to the asset folder with forward slashes. If no relative
// form can be made, the path comes back as given, so a message still names the file.
std::string Relative(const fs::path& path) {
    std::error_code ec;
    fs::path rel = fs::relative(path, AssetDatabase::Root(), ec);
    return (ec || rel.empty() ? path : rel).generic_string();
}

// Whether a path from a data file names something inside the asset folder, by its name.
bool InsideAssetFolder(const std::string& relative) {
    // Normalizing first folds inner steps: "scenes/../a.json" becomes "a.json" and passes, while
    // "scenes/../../a.json" becomes "../a.json" and is refused. This looks at the text only; links
    // on disk are the business of LeadsOutside.
    const fs::path path = fs::path(relative).lexically_normal();
    return !relative.empty() && path.is_relative() && !path.empty() && *path.begin() != "..";
}

// Where a file of the asset folder leads when a link on its way points outside the folder;
// nothing when it stays inside. Links within the folder, and a folder that is itself a link, are
// the designer's business; a scene that is really some other folder's file is not the game's.
std::optional<fs::path> LeadsOutside(const fs::path& file) {
    std::error_code ec;
    // Both sides are resolved, so an asset folder that is itself a link compares equal with its
    // own files. weakly_canonical also accepts a path whose last parts do not exist.
    const fs::path root = fs::weakly_canonical(AssetDatabase::Root(), ec);
    if (ec) return std::nullopt;
    const fs::path real = fs::weakly_canonical(file, ec);
    if (ec) return std::nullopt;
    // With the root at /g/assets, a file that resolves to /g/other/a.json gives "../other/a.json",
    // and the leading ".." marks it as outside.
    const fs::path inside = real.lexically_relative(root);
    if (!inside.empty() && *inside.begin() != "..") return std::nullopt;
    return real;
}

// Names a file of the asset folder by the path it was found at, not where its links lead.
std::string OutsideMessage(const fs::path& file, const fs::path& target) {
    return file.lexically_relative(AssetDatabase::Root()).generic_string() + ": leads outside the asset folder (to " +
           target.string() + ")";
}

// The .json files directly in the folder, without its subfolders; a missing folder gives an empty
// list. Directory order is unspecified, so the sort is what keeps loading order and error order
// the same from run to run.
std::vector<fs::path> JsonFilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return files;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// Reads data asset files into new assets (not yet registered); returns false on any error.
bool ReadAssets(const std::vector<fs::path>& files, std::vector<std::string>& errors,
                std::vector<std::pair<fs::path, std::unique_ptr<DataAsset>>>& made, std::vector<Json>& documents) {
    // A bad file adds its message and the loop goes on, so one call reports the problems of all
    // the files.
    bool ok = true;
    for (const fs::path& file : files) {
        std::string error;
        auto doc = AssetDatabase::ReadJson(file, error);
        if (!doc) {
            errors.push_back(error);
            ok = false;
            continue;
        }
        const std::string label = Relative(file);
        if (!doc->is_object() || !doc->contains("type") || !(*doc)["type"].is_string()) {
            errors.push_back(label + ": a data asset file holds an object with a \"type\"");
            ok = false;
            continue;
        }
        const std::string type = (*doc)["type"].get<std::string>();
        const TypeInfo* info = TypeRegistry::Find(type);
        if (!info || info->kind != TypeKind::DataAsset) {
            errors.push_back(label + ": unknown data asset type '" + type + "'");
            ok = false;
            continue;
        }
        std::unique_ptr<Object> object = info->create();
        // The cast down from Object rests on the kind check above, which let only DataAsset types
        // through.
        std::unique_ptr<DataAsset> asset(static_cast<DataAsset*>(object.release()));
        // The file's stem is the name unless the document gives one: data/BallRed.json without a
        // "name" becomes "BallRed".
        std::string name = file.stem().string();
        if (auto it = doc->find("name"); it != doc->end()) {
            if (it->is_string() && !it->get<std::string>().empty()) {
                name = it->get<std::string>();
            } else {
                errors.push_back(label + ": \"name\" must be a non-empty string");
                ok = false;
            }
        }
        asset->setName(name);
        made.emplace_back(file, std::move(asset));
        documents.push_back(std::move(*doc));
    }
    return ok;
}
}  // namespace

// The search runs once, while the root is empty; later calls return the stored folder until
// SetRoot replaces it.
const fs::path& AssetDatabase::Root() {
    if (D().root.empty()) {
        Found() = FindRoot();
        D().root = Found().root;
    }
    return D().root;
}

// What was loaded belongs to the old folder, so it is cleared first, while the old root is still
// in place. Clear leaves the build list alone, hence the separate clear here.
void AssetDatabase::SetRoot(const fs::path& root) {
    Clear();
    D().root = root;
    D().buildList.clear();
    Found() = {root, "--assets", {}};
}

// Checks that the folder has the list file, that the list can be read and that each scene it names
// exists. It stops at the first problem and leaves the stored build list as it was.
bool AssetDatabase::CheckFolder(const std::string& listFile, std::string& error) {
    // Must come before Found() is read below, since the first Root() call is what fills it in.
    const fs::path& root = Root();
    std::error_code ec;
    const fs::path shown = fs::absolute(root, ec);
    if (!fs::is_regular_file(root / listFile, ec)) {
        const FoundRoot& found = Found();
        // A folder named by the user is reported with where that name came from. Only a folder
        // found by searching gets the list of places tried.
        if (!found.source.empty()) {
            error = "no " + listFile + " in the asset folder " + shown.string() + " (from " + found.source + ")";
            return false;
        }
        error = "cannot find the game's assets: no folder with " + listFile + " in";
        for (const fs::path& place : found.searched) error += "\n  " + place.string();
        error += "\npoint --assets DIR or BALLCHAIN_ASSETS=DIR at the folder that holds " + listFile;
        return false;
    }
    std::vector<std::string> scenes;
    std::string listError;
    if (!ReadBuildList(listFile, scenes, listError)) {
        error = "the asset folder " + shown.string() + ": " + listError;
        return false;
    }
    for (const std::string& scene : scenes)
        if (!fs::is_regular_file(root / scene, ec)) {
            error = "the asset folder " + shown.string() + ": " + listFile + " names " + scene + ", which is missing";
            return false;
        }
    return true;
}

// Returns the document, or nothing with `error` set: the file error's own text when the file
// cannot be read, or the place of the first refusal, with line and column, when the text does not
// parse.
std::optional<Json> AssetDatabase::ReadJson(const fs::path& path, std::string& error) {
    std::string text;
    try {
        text = Files::ReadAll(path);
    } catch (const FileError& e) {
        error = e.what();
        return std::nullopt;
    }
    JsonText::Refusal refusal;
    if (auto doc = JsonText::Parse(text, refusal)) return doc;
    error = Relative(path) + ": " + refusal.what + " at line " + std::to_string(refusal.line) + ", column " +
            std::to_string(refusal.column);
    return std::nullopt;
}

// Reads into a local list first, so a refused file leaves the current build list in place.
bool AssetDatabase::LoadBuildList(std::string& error, const std::string& listFile) {
    std::vector<std::string> list;
    if (!ReadBuildList(listFile, list, error)) return false;
    D().buildList = std::move(list);
    return true;
}

// Reads and checks a build list without storing it. `scenePaths` is left alone until the file's
// shape is accepted, but a bad entry further down leaves it partly filled, so use it only after
// true.
bool AssetDatabase::ReadBuildList(const std::string& listFile, std::vector<std::string>& scenePaths,
                                  std::string& error) {
    // Judged by its size first: a list far past the longest a game has is refused unread.
    std::error_code ec;
    // On failure file_size returns the largest possible number, so `!ec` is needed to keep a
    // missing file from being reported as too big; ReadJson below reports it instead.
    if (const std::uintmax_t bytes = fs::file_size(Root() / listFile, ec); !ec && bytes > kMaxBuildListBytes) {
        error = listFile + ": " + std::to_string(bytes) + " bytes; a build list file holds at most " +
                std::to_string(kMaxBuildListBytes);
        return false;
    }
    auto doc = ReadJson(Root() / listFile, error);
    if (!doc) return false;
    // A document that is not an object gets the end iterator as a placeholder, and the test below
    // refuses it before the iterator is looked at.
    const auto scenes = doc->is_object() ? doc->find("scenes") : doc->end();
    if (!doc->is_object() || scenes == doc->end() || !scenes->is_array()) {
        error = listFile + ": expected {\"scenes\": [\"scenes/Logo.json\", ...]}";
        return false;
    }
    if (scenes->empty()) {
        error = listFile + ": the list names no scene; the game starts at its first";
        return false;
    }
    if (scenes->size() > kMaxBuildListScenes) {
        error = listFile + ": " + std::to_string(scenes->size()) + " scenes; a build list holds at most " +
                std::to_string(kMaxBuildListScenes);
        return false;
    }
    scenePaths.clear();
    for (const Json& entry : *scenes) {
        if (!entry.is_string()) {
            error = listFile + ": scene entries must be file paths, got " + field_detail::Describe(entry);
            return false;
        }
        const std::string scene = entry.get<std::string>();
        if (!InsideAssetFolder(scene)) {
            error = listFile + ": scene entry '" + scene + "' is outside the asset folder";
            return false;
        }
        // The name check above cannot see links, so the entry is resolved on disk as well.
        if (const auto target = LeadsOutside(Root() / scene)) {
            error =
                listFile + ": scene entry '" + scene + "' leads outside the asset folder (to " + target->string() + ")";
            return false;
        }
        scenePaths.push_back(scene);
    }
    return true;
}

const std::vector<std::string>& AssetDatabase::BuildList() { return D().buildList; }
void AssetDatabase::SetBuildList(std::vector<std::string> scenePaths) { D().buildList = std::move(scenePaths); }

// Returns the root object of a template, building it on first use and keeping it for later calls.
// Throws DataError when the name is malformed, the file is missing or leads outside, the template
// contains itself, or its content is broken; a failed template is not stored, so the next call
// tries again.
GameObject& AssetDatabase::Template(const std::string& name) {
    Database& db = D();
    if (auto it = db.templates.find(name); it != db.templates.end()) return *it->second.objects.front();
    // The name becomes part of a path below, so one with a slash or ".." is refused before it can
    // point out of the templates folder.
    if (name.empty() || name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        throw DataError("'" + name + "' is not a template name");
    if (std::find(db.loadingTemplates.begin(), db.loadingTemplates.end(), name) != db.loadingTemplates.end())
        throw DataError("template '" + name + "' contains itself");
    const fs::path file = Root() / "templates" / (name + ".json");
    if (!Files::Exists(file)) throw DataError("no template named '" + name + "' (" + Relative(file) + ")");
    if (const auto target = LeadsOutside(file)) throw DataError(OutsideMessage(file, *target));

    std::string error;
    auto doc = ReadJson(file, error);
    if (!doc) throw DataError(error);
    // The name stays listed while its content is built. If A holds B and B holds A, the second
    // request for A finds it listed and is refused instead of recursing without end.
    db.loadingTemplates.push_back(name);
    SceneBuilder builder(Relative(file), DatabaseAssets());
    const bool ok = builder.BuildTemplate(*doc);
    db.loadingTemplates.pop_back();
    if (!ok) {
        std::string all;
        for (const std::string& e : builder.Errors()) all += (all.empty() ? "" : "\n") + e;
        throw DataError("template '" + name + "' is broken:\n" + all);
    }
    TemplateEntry entry;
    entry.objects = builder.TakeObjects();
    for (auto& o : entry.objects) {
        o->isTemplate_ = true;
        o->staged_ = false;
    }
    // The root object takes the template's name, whatever name the file gave it.
    entry.objects.front()->setName(name);
    // Taken before the entry moves into the map. It stays valid because the move passes on the
    // owning pointers and leaves the objects where they are.
    GameObject& root = *entry.objects.front();
    db.templates.emplace(name, std::move(entry));
    return root;
}

// Loads the files of the data folder that are not loaded yet, so it can be called again. Files
// that fail add messages and make the result false, but the good ones are still registered.
bool AssetDatabase::LoadDataAssets(std::vector<std::string>& errors) {
    Database& db = D();
    std::vector<fs::path> files;
    bool ok = true;
    for (const fs::path& f : JsonFilesIn(Root() / "data")) {
        if (std::find(db.loadedAssetFiles.begin(), db.loadedAssetFiles.end(), f) != db.loadedAssetFiles.end()) continue;
        if (const auto target = LeadsOutside(f)) {
            errors.push_back(OutsideMessage(f, *target));
            ok = false;
            continue;
        }
        files.push_back(f);
    }

    std::vector<std::pair<fs::path, std::unique_ptr<DataAsset>>> made;
    std::vector<Json> documents;
    // The call stands left of `&&` so that it runs even when a file was already refused above.
    ok = ReadAssets(files, errors, made, documents) && ok;
    // Register first, so assets can refer to each other, then read the fields.
    std::vector<DataAsset*> added;
    for (auto& [file, asset] : made) {
        // The first asset with a name keeps it, and since files come sorted by path, which one
        // that is does not vary. The refused file is not marked as loaded, so a later call looks
        // at it again.
        if (db.assets.count(asset->name())) {
            errors.push_back(Relative(file) + ": a data asset named '" + asset->name() + "' exists already");
            ok = false;
            continue;
        }
        // The source path also tells file assets from others: Refresh and FilesOfScene skip an
        // asset whose source is empty.
        asset->sourceFile_ = Relative(file);
        try {
            // Kept for Refresh to compare with. If this read fails no text is stored, and Refresh
            // then takes the file as changed.
            db.assetText[file] = Files::ReadAll(file);
        } catch (const FileError&) {
        }
        // The plain pointer is taken before ownership moves into the map, and stays good because
        // the asset itself does not move.
        added.push_back(asset.get());
        db.loadedAssetFiles.push_back(file);
        db.assets.emplace(asset->name(), std::move(asset));
    }
    for (std::size_t i = 0; i < added.size(); ++i) {
        DataAsset& asset = *added[i];
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(asset)));
        SceneBuilder reader(asset.sourceFile(), DatabaseAssets());
        Json fields = documents[i];
        fields.erase("name");
        reader.ReadFields(asset, *info, fields, "", info->name);
        reader.Finish();
        for (const std::string& e : reader.Errors()) errors.push_back(e);
        if (!reader.Errors().empty()) ok = false;
    }
    // Enabling waits until the field reading is over for the whole batch, because these assets can
    // refer to each other.
    for (DataAsset* asset : added) asset->Enable();
    return ok;
}

DataAsset* AssetDatabase::FindAsset(const std::string& name) {
    auto& assets = D().assets;
    auto it = assets.find(name);
    return it == assets.end() ? nullptr : it->second.get();
}

// Takes ownership and enables the asset at once. Unlike LoadDataAssets, which refuses a name
// already in use, this replaces the asset held under it, and pointers to the replaced one become
// invalid.
DataAsset& AssetDatabase::AddAsset(std::unique_ptr<DataAsset> asset) {
    DataAsset& added = *asset;
    D().assets[asset->name()] = std::move(asset);
    added.Enable();
    return added;
}

namespace {
// The problems components report about values that load but will fail when they run.
void AuditObject(const std::string& file, const GameObject& object, std::vector<std::string>& errors) {
    for (const auto& component : object.components()) {
        std::vector<std::string> problems;
        component->Audit(problems);
        for (const std::string& p : problems)
            errors.push_back(file + ": object '" + object.path() + "', component '" + component->typeName() +
                             "': " + p);
    }
}
// Walks down from a template's root, depth first. ValidateScene calls AuditObject for each object
// of its list instead.
void AuditHierarchy(const std::string& file, const GameObject& object, std::vector<std::string>& errors) {
    AuditObject(file, object, errors);
    for (const Transform* child : object.transform().children()) AuditHierarchy(file, child->gameObject(), errors);
}
// Fields marked Required that a scene or template left empty. A load accepts them (the component
// fails with a missing-reference error when it uses one); validation names them.
void ReportUnsetFields(const std::string& file, const std::vector<std::unique_ptr<GameObject>>& objects,
                       std::vector<std::string>& errors) {
    for (const auto& object : objects)
        for (const auto& component : object->components()) {
            // typeid of the dereferenced component gives its actual class, not the base class. A
            // class that is not registered has no field list to check and is passed over.
            const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*component)));
            if (!info) continue;
            for (const FieldInfo& field : info->fields)
                if (field.required && field.isSet && !field.isSet(*component))
                    errors.push_back(file + ": object '" + object->path() + "', component '" + info->name +
                                     "', field '" + field.name + "': not set; the component needs it");
        }
}
}  // namespace

// Checks data assets, the scenes of each list and then every template file, and returns the
// messages found; empty means none. It works on the shared state: the assets and templates stay
// loaded, and the last list that could be read remains the build list.
std::vector<std::string> AssetDatabase::ValidateAll(const std::vector<std::string>& buildLists) {
    std::vector<std::string> errors;
    std::string error;
    // Data assets are needed to resolve references from scenes.
    LoadDataAssets(errors);
    for (const std::string& listFile : buildLists) {
        if (!LoadBuildList(error, listFile)) {
            errors.push_back(error);
            continue;
        }
        // A scene listed twice is checked once: its problems are the same.
        std::set<std::string> checked;
        for (int i = 0; i < static_cast<int>(BuildList().size()); ++i)
            if (checked.insert(fs::path(BuildList()[static_cast<std::size_t>(i)]).lexically_normal().string()).second)
                for (std::string& problem : ValidateScene(i)) errors.push_back(std::move(problem));
    }
    for (const fs::path& file : JsonFilesIn(Root() / "templates")) {
        try {
            // A template that a scene already pulled in comes from the store; the others are built
            // here. This call also guarantees the entry looked up on the next line, where the
            // map's [] would otherwise add an empty one.
            GameObject& root = Template(file.stem().string());
            ReportUnsetFields(Relative(file), D().templates[file.stem().string()].objects, errors);
            AuditHierarchy(Relative(file), root, errors);
        } catch (const DataError& e) {
            errors.push_back(e.what());
        }
    }
    return errors;
}

std::vector<std::string> AssetDatabase::ValidateScene(int buildIndex) {
    std::vector<std::string> errors;
    // The scene is built only to be looked at and is let go on return. If BuildNow gives nothing,
    // its messages are the whole result.
    if (auto built = SceneLoading::BuildNow(buildIndex, errors)) {
        const std::string& file = BuildList()[static_cast<std::size_t>(buildIndex)];
        ReportUnsetFields(file, built->objects, errors);
        for (const auto& object : built->objects) AuditObject(file, *object, errors);
    }
    return errors;
}

namespace {
// The template names ("instance", {"template": ...}) and data asset names ({"asset": ...}) that
// a scene, template or data asset file names anywhere in it.
void CollectNames(const Json& node, std::vector<std::string>& templates, std::vector<std::string>& assets) {
    // From {"instance": "Ball", "material": {"asset": "BallRed"}} it takes "Ball" as a template
    // and "BallRed" as an asset. The keys count only with a string value; an object or array under
    // them is searched like any other.
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            if (it->is_string() && (it.key() == "instance" || it.key() == "template"))
                templates.push_back(it->get<std::string>());
            else if (it->is_string() && it.key() == "asset")
                assets.push_back(it->get<std::string>());
            else
                CollectNames(*it, templates, assets);
        }
    } else if (node.is_array()) {
        for (const Json& item : node) CollectNames(item, templates, assets);
    }
}
}  // namespace

// The scene's file first, then the template and data asset files it reaches directly or through
// other files. An index outside the build list gives an empty list.
std::vector<fs::path> AssetDatabase::FilesOfScene(int buildIndex) {
    std::vector<fs::path> files;
    if (buildIndex < 0 || buildIndex >= static_cast<int>(BuildList().size())) return files;
    std::vector<std::string> templates, assets;
    std::set<std::string> seenTemplates, seenAssets;
    std::string error;
    auto collect = [&](const fs::path& file) {
        // Listed before it is parsed, so a file with broken JSON is still in the result; it just
        // adds no further names.
        files.push_back(file);
        if (auto doc = ReadJson(file, error)) CollectNames(*doc, templates, assets);
    };
    collect(Root() / BuildList()[static_cast<std::size_t>(buildIndex)]);
    // The two lists hold names still to follow, and `collect` adds to them as files are read. The
    // seen sets let each name through once, which is what ends the loop when files name each other
    // in a circle.
    while (!templates.empty() || !assets.empty()) {
        if (!templates.empty()) {
            const std::string name = templates.back();
            templates.pop_back();
            const fs::path file = Root() / "templates" / (name + ".json");
            if (seenTemplates.insert(name).second && name.find('/') == std::string::npos && Files::Exists(file))
                collect(file);
        } else {
            const std::string name = assets.back();
            assets.pop_back();
            if (!seenAssets.insert(name).second) continue;
            // Only assets already loaded can be traced to a file, so LoadDataAssets has to come
            // before this for them to appear.
            if (DataAsset* asset = FindAsset(name); asset && !asset->sourceFile().empty())
                collect(Root() / asset->sourceFile());
        }
    }
    return files;
}

// Takes over edited data assets and templates while the game runs, all or nothing. First the
// changed files are tried on scratch objects and the scene is built with fresh templates; any
// message ends the call with the live assets and old templates kept. The remembered texts are not
// updated then, so the next call reads the same files again.
std::vector<std::string> AssetDatabase::Refresh(int buildIndex) {
    Database& db = D();
    std::vector<std::string> errors;
    // Changed data asset files are read into a scratch copy first: the live asset changes only
    // once everything is known to be good.
    struct Change {
        DataAsset* asset;
        fs::path file;
        Json fields;
    };
    std::vector<Change> changes;
    for (auto& [name, asset] : db.assets) {
        if (asset->sourceFile().empty()) continue;
        const fs::path file = Root() / asset->sourceFile();
        const auto known = db.assetText.find(file);
        std::string text;
        try {
            text = Files::ReadAll(file);
        } catch (const FileError& e) {
            errors.push_back(e.what());
            continue;
        }
        if (known != db.assetText.end() && known->second == text) continue;
        std::string error;
        auto doc = ReadJson(file, error);
        if (!doc) {
            errors.push_back(error);
            continue;
        }
        // Live objects may hold pointers to this asset, so the new values must fit the same object
        // under the same name. A file without a "name" is judged by its stem, as in ReadAssets.
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*asset)));
        if (!doc->is_object() || doc->value("type", std::string()) != info->name ||
            doc->value("name", file.stem().string()) != name) {
            errors.push_back(asset->sourceFile() + ": a data asset keeps its type ('" + info->name + "') and name ('" +
                             name + "') while the game runs");
            continue;
        }
        Json fields = *doc;
        fields.erase("name");
        // Exists only to make the reader report its errors and is dropped at the end of this
        // round.
        std::unique_ptr<Object> scratch = info->create();
        SceneBuilder reader(asset->sourceFile(), DatabaseAssets());
        reader.ReadFields(*scratch, *info, fields, "", info->name);
        reader.Finish();
        errors.insert(errors.end(), reader.Errors().begin(), reader.Errors().end());
        changes.push_back({asset.get(), file, std::move(fields)});
    }

    // Setting the templates aside forces ValidateScene to build them again from their files. The
    // clear is needed because a moved-from map is not guaranteed to be empty.
    std::map<std::string, TemplateEntry> old = std::move(db.templates);
    db.templates.clear();
    for (std::string& problem : ValidateScene(buildIndex)) errors.push_back(std::move(problem));
    // Without errors the old templates go and the new ones stay; with errors the ones just built
    // go and the old ones are put back below.
    std::map<std::string, TemplateEntry>& discard = errors.empty() ? old : db.templates;
    for (auto& [name, entry] : discard) Lifecycle::DiscardSilently(entry.objects);
    if (!errors.empty()) {
        db.templates = std::move(old);
        return errors;
    }
    // The values are written into the existing asset object, so pointers to it stay valid and see
    // the change.
    for (Change& c : changes) {
        const TypeInfo* info = TypeRegistry::Find(std::type_index(typeid(*c.asset)));
        SceneBuilder reader(c.asset->sourceFile(), DatabaseAssets());
        reader.ReadFields(*c.asset, *info, c.fields, "", info->name);
        reader.Finish();
        try {
            // Makes the next Refresh see the file as unchanged. If the read fails the older text
            // stays, and the file is tried again.
            db.assetText[c.file] = Files::ReadAll(c.file);
        } catch (const FileError&) {
        }
    }
    return errors;
}

// Ends the life of every template and data asset. References and pointers obtained earlier from
// Template and FindAsset must not be used afterwards.
void AssetDatabase::Clear() {
    Database& db = D();
    for (auto& [name, entry] : db.templates) Lifecycle::DiscardSilently(entry.objects);
    db.templates.clear();
    for (auto& [name, asset] : db.assets)
        if (asset->isEnabled()) {
            try {
                // All assets are disabled before the first is destroyed, so one that refers to
                // another while disabling still finds it. An exception is logged and the loop goes
                // on, so the rest still get their call.
                asset->OnDisable();
            } catch (const std::exception& e) {
                Log::Error("OnDisable of data asset '" + name + "' failed: " + e.what());
            }
        }
    db.assets.clear();
    db.loadedAssetFiles.clear();
    db.assetText.clear();
}

namespace {
// Lets SceneBuilder ask for templates and assets through the AssetSource interface. The two calls
// fail differently: Template throws DataError, FindAsset returns null.
class DatabaseSource final : public AssetSource {
public:
    GameObject& Template(const std::string& name) override { return AssetDatabase::Template(name); }
    DataAsset* FindAsset(const std::string& name) override { return AssetDatabase::FindAsset(name); }
};
}  // namespace

AssetSource& DatabaseAssets() {
    static DatabaseSource database;
    return database;
}
