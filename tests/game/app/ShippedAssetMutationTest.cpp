// The shipped asset folder with one thing changed, checked as --validate checks it: every change
// the game cannot live with is refused with the file and the place, and nothing crashes.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/GameValidation.h"
#include "platform/Log.h"
#include "platform/files/Files.h"
#include "platform/scenes/AssetDatabase.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
// A copy of the shipped assets to change, made the asset folder while it lives.
class MutatedAssets {
public:
    // The copy has to be complete before it becomes the asset folder. Log echo is turned off
    // because the changes below are meant to cause errors.
    MutatedAssets() {
        fs::copy(BALLCHAIN_ASSET_DIR, copy_.path(), fs::copy_options::recursive);
        AssetDatabase::SetRoot(copy_.path());
        Log::SetEcho(false);
    }
    // The root and the echo setting outlive this object, so both are put back for the tests that
    // follow. This body runs before the members are destroyed, so the root never points at a
    // deleted folder.
    ~MutatedAssets() {
        AssetDatabase::SetRoot(BALLCHAIN_ASSET_DIR);
        Log::SetEcho(true);
    }
    const fs::path& root() const { return copy_.path(); }

    // Replaces the whole file; the path is relative to the copied asset folder.
    void Write(const std::string& file, const std::string& text) { Files::WriteAtomically(copy_ / file, text); }
    // Makes `file` a link to a copy of itself in a folder outside the asset folder.
    void LinkOutside(const std::string& file) {
        const fs::path away = outside_ / fs::path(file).filename();
        // The content stays the same and the old path still leads to it, so only where the link
        // ends can be the reason for a refusal.
        fs::rename(copy_ / file, away);
        fs::create_symlink(away, copy_ / file);
    }

    // Sets `field` of the first component of type `type` on the object named `object`.
    void SetField(const std::string& file, const std::string& object, const std::string& type, const std::string& field,
                  const Json& value) {
        // Works on the parsed document and writes it back whole. The search goes depth first,
        // parents before their children, and the pointer it leaves stays good because nothing is
        // added to the document until the search is over.
        Json doc = Json::parse(Files::ReadAll(copy_ / file));
        Json* component = nullptr;
        std::function<void(Json&)> walk = [&](Json& node) {
            if (component || !node.is_object()) return;
            // An object without a name goes by the template it is an instance of, so a node with
            // only "instance": "LevelRig" is found as LevelRig.
            if (node.value("name", node.value("instance", "")) == object && node.contains("components"))
                for (Json& c : node["components"])
                    if (c.value("type", "") == type && !component) component = &c;
            if (node.contains("children"))
                for (Json& child : node["children"]) walk(child);
        };
        // A scene keeps its objects in a list, whereas a template file is a single object and is
        // searched from its root.
        if (doc.contains("objects"))
            for (Json& node : doc["objects"]) walk(node);
        else
            walk(doc);
        // A failed ASSERT leaves only this method, not the test that called it; the test asks for
        // fatal failures after the change for that reason.
        ASSERT_NE(component, nullptr) << file << " has no " << type << " on '" << object << "'";
        if (field.empty()) return;
        (*component)[field] = value;
        Write(file, doc.dump(2));
    }

    // Sets a key of the first object node named `object` itself ("layer", "children", ...), at
    // the top of the scene or below it.
    void SetNodeKey(const std::string& file, const std::string& object, const std::string& key, const Json& value) {
        // Takes scene files only, as it starts from their object list. Unlike SetField it matches
        // the name alone, not the instance, and does not need the node to have components.
        Json doc = Json::parse(Files::ReadAll(copy_ / file));
        Json* found = nullptr;
        std::function<void(Json&)> walk = [&](Json& node) {
            if (found || !node.is_object()) return;
            if (node.value("name", "") == object) found = &node;
            if (node.contains("children"))
                for (Json& child : node["children"]) walk(child);
        };
        for (Json& node : doc["objects"]) walk(node);
        ASSERT_NE(found, nullptr) << file << " has no object '" << object << "'";
        (*found)[key] = value;
        Write(file, doc.dump(2));
    }

private:
    // Two separate folders, so a file moved to the second is truly outside the first. Both go away
    // with this object.
    TempDir copy_, outside_;
};

// No problems give an empty string, so comparing with "" both checks for none and prints the whole
// list when there are some.
std::string Problems(const std::vector<std::string>& problems) {
    std::string all;
    for (const std::string& p : problems) all += p + "\n";
    return all;
}

// One row of the table below and one test: the change is made to a fresh copy, and every expected
// text must then be found in the report.
struct Mutation {
    // Becomes the end of the test's name, so it must be unique in the table and made of letters,
    // digits and underscores.
    const char* name;
    std::function<void(MutatedAssets&)> change;
    std::vector<std::string> expected;  // each is part of one reported problem
};

// Opens depth objects, each inside the children of the one before, then closes them all. Nested(2)
// gives an object list with one N that holds one N with no children. Building the text directly
// avoids nesting calls here as deep as the tree.
std::string Nested(int depth) {
    std::string text = R"({"objects": [)";
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// The layer 4294967298 in two of the rows is 2^32 + 2, which would pass as layer 2 if it were cut
// to 32 bits before the check against 0 to 31.
const Mutation kMutations[] = {
    // Values that every later frame would divide by, or build from.
    {"MaxSpeedZero",
     [](MutatedAssets& a) { a.SetField("templates/LevelRig.json", "Chain", "GameController", "_maxSpeed", 0); },
     {"templates/LevelRig.json: object 'LevelRig/Chain', component 'GameController', field '_maxSpeed'"}},
    {"MaxSpeedNegative",
     [](MutatedAssets& a) { a.SetField("templates/LevelRig.json", "Chain", "GameController", "_maxSpeed", -3); },
     {"component 'GameController', field '_maxSpeed'"}},
    {"NegativeStartingBalls",
     [](MutatedAssets& a) {
         a.SetField("templates/LevelRig.json", "Chain", "GameController", "_startingBallCount", -1);
     },
     {"component 'GameController', field '_startingBallCount'"}},
    {"NegativeBallRadius",
     [](MutatedAssets& a) { a.SetField("templates/Ball.json", "Ball", "SphereCollider", "radius", -0.5); },
     {"templates/Ball.json", "component 'SphereCollider', field 'radius'"}},
    {"LayerPastTheType",
     [](MutatedAssets& a) { a.SetNodeKey("scenes/Level01.json", "Post1", "layer", 4294967298ll); },
     {"scenes/Level01.json: object 'Post1'", "\"layer\" must be an integer from 0 to 31"}},
    {"LayerPastTheTypeOnATemplatesChild",
     [](MutatedAssets& a) { a.SetNodeKey("scenes/Level01.json", "Track", "layer", 4294967298ll); },
     {"scenes/Level01.json: object 'LevelRig/Track'", "\"layer\" must be an integer from 0 to 31"}},
    {"TrackPointFarAway",
     [](MutatedAssets& a) {
         // The two points are 100000 apart, so the track is at least that long. The points
         // themselves are accepted; it is the mesh to be built along them that is refused.
         a.SetField("scenes/Level01.json", "Track", "SplinePath", "points", Json::array({{0, 0, 0}, {0, 0, 100000}}));
     },
     {"scenes/Level01.json: object 'LevelRig/Track', component 'SplineMesh'", "long"}},
    {"TrackSpacingTiny",
     [](MutatedAssets& a) { a.SetField("scenes/Level01.json", "Track", "SplineMesh", "spacing", 1e-6); },
     {"component 'SplineMesh'", "spacing"}},
    // Files the reader cannot take as they are.
    {"NumberOverflowInAScene",
     [](MutatedAssets& a) { a.Write("scenes/Logo.json", "[1e999]"); },
     {"scenes/Logo.json", "line 1, column"}},
    {"NumberOverflowInATemplate",
     [](MutatedAssets& a) {
         // 1e999 is beyond the largest double, about 1.8e308. It stands on the third line of this
         // text, which is the line the message must give.
         a.Write("templates/Ball.json", "{\n  \"name\": \"Ball\",\n  \"position\": [0, 1e999, 0]\n}");
     },
     {"templates/Ball.json", "line 3, column"}},
    {"NumberOverflowInADataAsset",
     [](MutatedAssets& a) { a.Write("data/BallRed.json", R"({"type": 1e999})"); },
     {"data/BallRed.json", "line 1, column"}},
    {"DuplicateKey",
     [](MutatedAssets& a) { a.Write("scenes/Logo.json", "{\"name\": \"Logo\",\n \"objects\": [], \"objects\": []}"); },
     {"scenes/Logo.json", "duplicate key 'objects'", "line 2"}},
    {"BuildListLeavesTheAssetFolder",
     [](MutatedAssets& a) { a.Write("build.json", R"({"scenes": ["scenes/Logo.json", "../../../../etc/hostname"]})"); },
     {"build.json", "'../../../../etc/hostname' is outside the asset folder"}},
    {"BuildListAbsolutePath",
     [](MutatedAssets& a) { a.Write("build.json", R"({"scenes": ["scenes/Logo.json", "/etc/hostname"]})"); },
     {"build.json", "'/etc/hostname' is outside the asset folder"}},
    // Values that load, and go wrong only once the scene runs.
    {"StartPastTheTrack",
     [](MutatedAssets& a) { a.SetField("scenes/Level01.json", "Chain", "SplineFollower", "startPercent", 2.0); },
     {"scenes/Level01.json: object 'LevelRig/Chain', component 'SplineFollower': field 'startPercent': 2"}},
    {"MassZero",
     [](MutatedAssets& a) { a.SetField("templates/Ball.json", "Ball", "Rigidbody", "mass", 0); },
     {"templates/Ball.json: object 'Ball', component 'Rigidbody': field 'mass': 0"}},
    {"MassNegative",
     [](MutatedAssets& a) { a.SetField("templates/Ball.json", "Ball", "Rigidbody", "mass", -1); },
     {"component 'Rigidbody': field 'mass': -1"}},
    // Build lists the game cannot start from, or that are not its own.
    {"EmptyBuildList",
     [](MutatedAssets& a) { a.Write("build.json", R"({"scenes": []})"); },
     {"build.json: the list names no scene"}},
    {"BuildListWithoutALevel",
     [](MutatedAssets& a) { a.Write("build.json", R"({"scenes": ["scenes/Logo.json", "scenes/Loading.json"]})"); },
     {"build.json: 2 scene(s); the game needs the logo, the loading scene and at least one level scene"}},
    {"BuildListOfAMillionScenes",
     [](MutatedAssets& a) {
         // The size in the message follows from this text: 12 bytes of opening, a million entries
         // of 19 bytes with quotes and comma, and the closing brace, 19000013 in all. The last
         // comma is overwritten by the bracket, so it adds nothing.
         std::string list = R"({"scenes": [)";
         for (int i = 0; i < 1000000; ++i) list += R"("scenes/Logo.json",)";
         list.back() = ']';
         a.Write("build.json", list + "}");
     },
     {"build.json: 19000013 bytes; a build list file holds at most 4194304"}},
    {"BuildListPastTheLongest",
     [](MutatedAssets& a) {
         // At 4 bytes an entry the file is about 40 KB, far below the byte limit, so the limit on
         // the number of scenes has to catch it. 10001 is the first count past it.
         std::string list = R"({"scenes": [)";
         for (int i = 0; i < 10001; ++i) list += R"("a",)";
         list.back() = ']';
         a.Write("build.json", list + "}");
     },
     {"build.json: 10001 scenes; a build list holds at most 10000"}},
    {"SceneLinkedFromOutside",
     [](MutatedAssets& a) { a.LinkOutside("scenes/Level03.json"); },
     {"build.json: scene entry 'scenes/Level03.json' leads outside the asset folder (to "}},
    {"TemplateLinkedFromOutside",
     [](MutatedAssets& a) { a.LinkOutside("templates/Gate.json"); },
     {"templates/Gate.json: leads outside the asset folder"}},
    {"DataAssetLinkedFromOutside",
     [](MutatedAssets& a) { a.LinkOutside("data/BallRed.json"); },
     {"data/BallRed.json: leads outside the asset folder"}},
    {"DemosOfOneName",
     [](MutatedAssets& a) { a.Write("demos.json", R"({"scenes": ["demos/pools.json", "demos/./pools.json"]})"); },
     {"demos.json: two demos are named 'pools'"}},
    {"DeepObjectTree",
     [](MutatedAssets& a) { a.Write("scenes/Logo.json", Nested(4000)); },
     {"scenes/Logo.json", "deeper than"}},
};
}  // namespace

class ShippedAssetMutation : public testing::TestWithParam<Mutation> {};

TEST_P(ShippedAssetMutation, IsRefusedNamingTheFileAndThePlace) {
    MutatedAssets assets;
    // Without this check, a problem already in the shipped files could be taken for the effect of
    // the change.
    ASSERT_EQ(Problems(ValidateGameAssets()), "") << "the shipped assets are valid to begin with";
    AssetDatabase::SetRoot(assets.root());
    GetParam().change(assets);
    // If the change could not be made, its own failure says why; validating the unchanged copy
    // would only add misleading ones.
    if (testing::Test::HasFatalFailure()) return;
    const std::string problems = Problems(ValidateGameAssets());
    // The parts are looked for in the joined report, in any order, and further problems beside the
    // expected ones are allowed.
    for (const std::string& part : GetParam().expected)
        EXPECT_NE(problems.find(part), std::string::npos) << part << "\n" << problems;
}

// Names each test after its row, so that a single change can be run with a filter such as
// *MaxSpeedZero instead of by its index.
INSTANTIATE_TEST_SUITE_P(Changes, ShippedAssetMutation, testing::ValuesIn(kMutations),
                         [](const testing::TestParamInfo<Mutation>& param) { return std::string(param.param.name); });
