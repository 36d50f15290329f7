/*
 * Feeds hand-written JSON assets to a GameHarness and checks what becomes of them: live objects
 * with resolved references, a refusal that names the faulty place, or a list of problems from
 * validation without starting a game. A small component with one field of each tested kind is the
 * probe for reading values. The later tests follow a scene switch through time: a load is
 * requested, the frame runs, and the switch happens at its end, or one frame later for an
 * asynchronous load. Assets have to be written before the harness starts, because starting already
 * loads a scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/AssetDatabase.h"
#include "platform/scenes/Reflection.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneManager.h"
#include "platform/scenes/SceneObjects.h"
#include "support/GameHarness.h"

namespace {
// Stands for enum fields in general; a scene file gives the value by its name, not by its number.
enum class Mood { Calm, Angry };
}
template <>
struct EnumNames<Mood> {
    // The text form of each value. The "bad enum" row expects the refusal to list these names in
    // this order, so change both together.
    static constexpr std::pair<const char*, Mood> names[] = {{"Calm", Mood::Calm}, {"Angry", Mood::Angry}};
};

namespace {
// Carries one field per kind of value under test: integer, float, enum, component reference,
// object reference and list. The defaults differ from the values the scene files set, so a field
// that was not read shows up.
class Widget : public Component {
public:
    // Whole numbers only: the tests expect both "many" and 1.5 to be reported. The Gadget template
    // sets 7, so a 7 on an instance must come from the template.
    int count = 0;
    float speed = 1.0f;
    Mood mood = Mood::Calm;
    // Written in the file as an object path. The object found there must itself carry a Widget:
    // "Root" exists in the broken scene but has none, so that reference is refused.
    Ref<Widget> partner;
    // Filled here with {"template": "Gadget"} instead of a path, so it refers to a template and
    // not to an object of the scene.
    Ref<GameObject> prefab;
    // Elements are counted from zero in messages: in ["Root", 5] the 5 is element 1.
    std::vector<Ref<GameObject>> items;
    static void Reflect(Fields<Widget>& f) {
        // These strings are the keys a scene file may use for this component. Anything else, such
        // as "colour", is refused as an unknown field, so a new member needs an entry here before
        // a file can set it.
        f.Field("count", &Widget::count)
            .Field("speed", &Widget::speed)
            .Field("mood", &Widget::mood)
            .Field("partner", &Widget::partner)
            .Field("prefab", &Widget::prefab)
            .Field("items", &Widget::items);
    }
};
// Scene files look the component up by the type name "Widget"; the unregistered "Gizmo" shows what
// happens without this.
BALLCHAIN_COMPONENT(Widget);

// One scene file with a single object carrying `components`.
std::string SceneWith(const std::string& components) {
    // The text goes into the array as it stands, so the caller supplies complete JSON objects. The
    // nesting gives the path Root/Thing that the expected messages name.
    return R"({"objects": [{"name": "Root", "children": [{"name": "Thing", "components": [)" + components + "]}]}]}";
}

// Lays out a build list in which index 0 is a sound scene and index 1 the scene under test.
// Despite its file name, the second scene is valid in several tests.
void UseScene(GameHarness& game, const std::string& scene) {
    game.WriteAsset("build.json", R"({"scenes": ["good.json", "bad.json"]})");
    game.WriteAsset("good.json", R"({"objects": [{"name": "Keeper"}]})");
    game.WriteAsset("bad.json", scene);
    // The file name without its extension is the name scenes use to ask for the template.
    game.WriteAsset("templates/Gadget.json", R"({"components": [{"type": "Widget", "count": 7}]})");
}
}  // namespace

// One row of the table: a label, the scene text and the part of the log message that must appear.
// The message may leave out its beginning, as the rows starting with "field" do.
struct BrokenFile {
    const char* what;
    std::string scene;
    std::string message;
};

class BrokenSceneFiles : public ::testing::TestWithParam<BrokenFile> {};

// Each broken file is refused with one message naming the place, and the game stays on the
// scene it had.
TEST_P(BrokenSceneFiles, AreRefusedWithTheirPlaceAndNothingIsHalfLoaded) {
    GameHarness game;
    UseScene(game, GetParam().scene);
    ASSERT_TRUE(game.Start(0));
    // Counted once the good scene is live. An equal count afterwards means that no object of the
    // refused scene stayed behind and none of the old scene was lost.
    const std::size_t objectsBefore = ObjectTable::LiveCount();
    LogCapture log;
    SceneManager::LoadScene(1);
    // The request takes effect at the end of a frame, so checking straight after the call would
    // prove nothing.
    game.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
    EXPECT_EQ(ObjectTable::LiveCount(), objectsBefore);
    EXPECT_TRUE(log.Contains(GetParam().message)) << log.Text();
}

// The rows work inwards from the file's syntax to component types, field names, values, references
// and templates, and end with faults in the object entries themselves.
INSTANTIATE_TEST_SUITE_P(
    Table, BrokenSceneFiles,
    ::testing::Values(
        BrokenFile{"syntax", R"({"objects": [ {"name": "A" ]})", "bad.json: invalid JSON"},
        BrokenFile{"unknown component", SceneWith(R"({"type": "Gizmo"})"),
                   "bad.json: object 'Root/Thing', component 'Gizmo': unknown component type"},
        BrokenFile{"unknown field", SceneWith(R"({"type": "Widget", "colour": 3})"),
                   "bad.json: object 'Root/Thing', component 'Widget', field 'colour': unknown field"},
        BrokenFile{
            "wrong type", SceneWith(R"({"type": "Widget", "count": "many"})"),
            "bad.json: object 'Root/Thing', component 'Widget', field 'count': expected an integer, got \"many\""},
        BrokenFile{"bad enum", SceneWith(R"({"type": "Widget", "mood": "Sleepy"})"),
                   "field 'mood': expected one of Calm Angry"},
        BrokenFile{"dangling reference", SceneWith(R"({"type": "Widget", "partner": "Root/Nobody"})"),
                   "field 'partner': no object at path 'Root/Nobody'"},
        BrokenFile{"reference without the component", SceneWith(R"({"type": "Widget", "partner": "Root"})"),
                   "field 'partner': object 'Root' has no component of the referenced type"},
        BrokenFile{"missing template", SceneWith(R"({"type": "Widget", "prefab": {"template": "Nope"}})"),
                   "field 'prefab': no template named 'Nope'"},
        BrokenFile{"bad list element", SceneWith(R"({"type": "Widget", "items": ["Root", 5]})"),
                   "field 'items': element 1: expected an object path"},
        BrokenFile{"bad transform", R"({"objects": [{"name": "A", "position": [1, 2]}]})",
                   "bad.json: object 'A', field 'position': expected a list of 3 numbers"},
        BrokenFile{"unknown node key", R"({"objects": [{"name": "A", "colour": "red"}]})",
                   "bad.json: object 'A': unknown key 'colour'"}),
    [](const ::testing::TestParamInfo<BrokenFile>& param) {
        // Test names may hold only letters, digits and underscores, so "unknown field" becomes
        // "unknown_field". Two labels must not become equal this way, since names within a suite
        // have to be unique.
        std::string name = param.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

TEST(SceneFiles, ReferencesTemplatesAndListsAreResolved) {
    GameHarness game;
    // A refers to B, which comes later in the file, so references can only be resolved once the
    // objects exist. G is made from the template and overrides just its speed.
    UseScene(game, R"({"objects": [
        {"name": "A", "components": [{"type": "Widget", "partner": "B", "prefab": {"template": "Gadget"},
                                      "items": ["B", "A/Child"], "mood": "Angry", "speed": 2.5}],
         "children": [{"name": "Child"}]},
        {"name": "B", "components": [{"type": "Widget"}]},
        {"instance": "Gadget", "name": "G", "position": [1, 0, 0], "components": [{"type": "Widget", "speed": 9}]}]})");
    ASSERT_TRUE(game.Start(1));
    // The indices below rely on file order: A, B, then G. The template's own Widget must not be
    // among them, which the count of three confirms.
    auto widgets = FindObjectsOfType<Widget>();
    ASSERT_EQ(widgets.size(), 3u);
    Widget& a = *widgets[0];
    EXPECT_EQ(a.partner.get(), widgets[1]);
    EXPECT_EQ(a.mood, Mood::Angry);
    EXPECT_FLOAT_EQ(a.speed, 2.5f);
    ASSERT_EQ(a.items.size(), 2u);
    EXPECT_EQ(a.items[1]->name(), "Child");
    EXPECT_TRUE(a.prefab->isTemplate());
    EXPECT_EQ(widgets[2]->count, 7) << "the instance keeps the template's values";
    EXPECT_FLOAT_EQ(widgets[2]->speed, 9.0f) << "and takes its overrides";

    // The quaternion takes w first, so this is no rotation. The copy keeps the template's count
    // but must be an ordinary object, not another template.
    GameObject& made = Instantiate(*a.prefab, glm::vec3(0), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(made.GetComponent<Widget>()->count, 7);
    EXPECT_FALSE(made.isTemplate());
}

// Loading stops at a refusal with one message, while validation carries on and collects. Expected
// are one problem in one.json, two in two.json, one for the absent file and one in the template,
// five in total, though no scene uses that template.
TEST(SceneFiles, ValidationReportsEveryProblemOfEveryFile) {
    GameHarness game;
    game.WriteAsset("build.json", R"({"scenes": ["one.json", "two.json", "missing.json"]})");
    game.WriteAsset("one.json", SceneWith(R"({"type": "Gizmo"})"));
    game.WriteAsset("two.json", SceneWith(R"({"type": "Widget", "count": 1.5, "speed": "fast"})"));
    game.WriteAsset("templates/Broken.json", R"({"components": [{"type": "Widget", "mood": 7}]})");
    const auto problems = AssetDatabase::ValidateAll();
    std::string all;
    for (const auto& p : problems) all += p + "\n";
    EXPECT_EQ(problems.size(), 5u) << all;
    EXPECT_NE(all.find("component 'Gizmo'"), std::string::npos) << all;
    EXPECT_NE(all.find("field 'count'"), std::string::npos) << all;
    EXPECT_NE(all.find("field 'speed'"), std::string::npos) << all;
    EXPECT_NE(all.find("missing.json"), std::string::npos) << all;
    EXPECT_NE(all.find("field 'mood'"), std::string::npos) << all;
}

TEST(SceneLoads, TakeEffectAfterTheFrameAndAsynchronousOnesReportProgress) {
    GameHarness game;
    UseScene(game, R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(game.Start(0));
    // Scene 0 holds a single object, so the first transform found belongs to Keeper. The handle
    // turns false when that object is destroyed, which dates the switch.
    Ref<GameObject> keeper(FindObjectsOfType<Transform>().front()->gameObject());
    AsyncOperation load = SceneManager::LoadSceneAsync(1);
    EXPECT_EQ(load.progress(), 0.0f);
    game.Frames(1);
    // 0.9 means the new scene is built but not yet active; the old objects must still be alive at
    // this point.
    EXPECT_FLOAT_EQ(load.progress(), 0.9f);
    EXPECT_TRUE(keeper);
    game.Frames(1);
    EXPECT_EQ(load.progress(), 1.0f);
    EXPECT_TRUE(load.isDone());
    EXPECT_FALSE(keeper) << "the old scene's objects are gone";
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);

    LogCapture log;
    // The build list has two entries, so index 7 is refused with a log message and the current
    // scene stays.
    SceneManager::LoadScene(7);
    game.Frames(1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 1);
    EXPECT_TRUE(log.Contains("cannot load scene 7")) << log.Text();
}

namespace {
// What the renderer sees when it draws: whether a switch is due at the end of the frame.
struct SwitchWatch final : EngineModule {
    // The engine refers to this object from here until the destructor takes it out again, so it
    // has to be destroyed before the engine goes on without it.
    SwitchWatch() { Engine::AddModule(*this); }
    ~SwitchWatch() override { Engine::RemoveModule(*this); }
    // Adds one pair per drawn frame: whether a switch is due, and how many loads have happened so
    // far.
    void Render() override { seen.push_back({Engine::sceneSwitchDue(), Engine::sceneLoads()}); }
    std::vector<std::pair<bool, long>> seen;
};
// Requests a load from inside a frame, before that frame is drawn, and does so once.
class LoadsInUpdate final : public Component {
    bool asked = false;

protected:
    void Update() override {
        if (!asked) SceneManager::LoadScene(1);
        asked = true;
    }
};
}  // namespace

TEST(SceneLoads, TheFrameBeforeASwitchKnowsItIsTheLast) {
    GameHarness game;
    UseScene(game, R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(game.Start(0));
    // Declared after the harness, so it is destroyed first and unregisters while the harness still
    // exists.
    SwitchWatch watch;
    const long start = Engine::sceneLoads();
    SceneManager::LoadSceneAsync(1);
    game.Frames(3);  // built in the first frame, switched at the end of the second
    // Created after the first switch, so it belongs to the new scene and asks for that same scene
    // again; the reload still counts as a load.
    GameObject::Create("Asker").AddComponent<LoadsInUpdate>();
    game.Frames(2);  // asked in the first frame's update, switched at its end
    // One pair per frame, five in all. The due flag is true in the second and fourth frames, and
    // the load count is one higher in the frame after each.
    const std::vector<std::pair<bool, long>> expected = {
        {false, start}, {true, start}, {false, start + 1}, {true, start + 1}, {false, start + 2}};
    EXPECT_EQ(watch.seen, expected);
}

TEST(SceneLoads, ObjectsMarkedToSurviveStayAcrossLoads) {
    GameHarness game;
    UseScene(game, R"({"objects": [{"name": "Other"}]})");
    ASSERT_TRUE(game.Start(0));
    GameObject& survivor = GameObject::Create("Survivor");
    DontDestroyOnLoad(survivor);
    Ref<GameObject> handle(survivor);
    SceneManager::LoadScene(1);
    game.Frames(2);
    EXPECT_TRUE(handle);
    // The two transforms are the survivor and Other; Keeper went with the old scene.
    EXPECT_EQ(FindObjectsOfType<Transform>().size(), 2u);
}
