// The template's demonstration scenes, played by the real program with scripted input and
// checked through the snapshot of the scene at the end of the run.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/TempDir.h"

namespace {
using Json = nlohmann::json;

const std::vector<std::string> kDemos{"asset-events", "level-increaser", "swipe-lanes",
                                      "hold-to-move", "joystick",        "pools"};

CommandResult Ballchain(const std::string& args) {
    return RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain " + args + " 2>&1");
}

std::string Script(const std::string& name) {
    return ShellQuote(std::string(BALLCHAIN_FIXTURE_DIR) + "/demos/" + name + ".txt");
}

// Plays a demo headless with a script and returns the snapshot of its last frame.
Json Play(const TempDir& dir, const std::string& demo, const std::string& script, double seconds) {
    const auto snapshot = dir / (demo + ".json");
    const CommandResult run = Ballchain(
        "--headless --quiet --demo " + demo + " --input " + Script(script) + " --seconds " + std::to_string(seconds) +
        " --data-dir " + ShellQuote(dir.path().string()) + " --snapshot " + ShellQuote(snapshot.string()));
    EXPECT_EQ(run.exitCode, 0) << run.output;
    std::ifstream in(snapshot);
    if (!in) return Json::object();
    return Json::parse(in);
}

std::vector<Json> Named(const Json& snapshot, const std::string& path) {
    std::vector<Json> found;
    for (const Json& o : snapshot.value("objects", Json::array()))
        if (o["path"] == path) found.push_back(o);
    return found;
}
Json One(const Json& snapshot, const std::string& path) {
    const auto found = Named(snapshot, path);
    return found.size() == 1 ? found[0] : Json::object();
}
float X(const Json& o) { return o.contains("position") ? o["position"][0].get<float>() : NAN; }
}  // namespace

TEST(Demos, TheListNamesEachDemoAndAnUnknownNameListsThemAndFails) {
    const CommandResult list = RunCommand(std::string(BALLCHAIN_BINARY_DIR) + "/src/ballchain --demo");
    EXPECT_EQ(list.exitCode, 0);
    std::string expected;
    for (const std::string& name : kDemos) expected += name + "\n";
    EXPECT_EQ(list.output, expected);

    const CommandResult unknown = Ballchain("--headless --demo no-such-demo");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_NE(unknown.output.find("no demo named 'no-such-demo'"), std::string::npos) << unknown.output;
    EXPECT_NE(unknown.output.find(expected), std::string::npos) << unknown.output;
}

TEST(Demos, AssetEventsClickedCubesShrinkAndEveryShapeTakesTheNextColour) {
    TempDir dir;
    const Json s = Play(dir, "asset-events", "asset-events", 2.5);
    EXPECT_NEAR(One(s, "Cube 1")["scale"][0].get<float>(), 1.5f * 0.81f, 1e-4f) << "clicked twice";
    EXPECT_NEAR(One(s, "Cube 2")["scale"][0].get<float>(), 1.5f * 0.9f, 1e-4f) << "clicked once";
    EXPECT_NEAR(One(s, "Cube 3")["scale"][0].get<float>(), 1.5f, 1e-6f) << "never clicked";
    // Three raises: every listener shows the third colour of its own list.
    EXPECT_EQ(One(s, "Cube 3")["color"], Json::parse("[1.0, 0.5490196347236633, 0.25882354378700256, 1.0]"));
    EXPECT_EQ(One(s, "Listener")["color"], One(s, "Cube 1")["color"]);
}

TEST(Demos, LevelIncreaserShowsTheSavedCounterAcrossRuns) {
    TempDir dir;
    EXPECT_EQ(One(Play(dir, "level-increaser", "level-increaser", 2), "Canvas/Level")["text"], "Current level: 15");
    EXPECT_EQ(One(Play(dir, "level-increaser", "level-increaser", 2), "Canvas/Level")["text"], "Current level: 30")
        << "the second run starts from the saved 15";
}

TEST(Demos, InputDemosMoveTheirPlayer) {
    TempDir dir;
    // Right, right, a third right that the lane limit drops, then left: one lane right of the
    // start, a frame's share short of it.
    const float lane = X(One(Play(dir, "swipe-lanes", "swipe-lanes", 3), "Player"));
    EXPECT_GT(lane, 2.5f);
    EXPECT_LE(lane, 3.0f);

    // Dragged 120 pixels right (clamped at x = 3), then 20 back: 3 - 20 x 0.1 x 30 / 60.
    EXPECT_NEAR(X(One(Play(dir, "hold-to-move", "hold-to-move", 2), "Player")), 2.0f, 1e-3f);

    // Pushed straight up for two seconds under a camera turned 30 degrees: two units along the
    // camera's horizontal forward (sin 30, cos 30).
    const Json player = One(Play(dir, "joystick", "joystick", 3), "Player");
    ASSERT_TRUE(player.contains("position"));
    EXPECT_NEAR(player["position"][0].get<float>(), 2.0f * 0.5f, 0.1f);
    EXPECT_NEAR(player["position"][2].get<float>(), 2.0f * 0.866f, 0.1f);
}

TEST(Demos, PoolsReuseShreddedItems) {
    TempDir dir;
    const Json s = Play(dir, "pools", "pools", 7.3);
    const auto cubes = Named(s, "DemoPoolCube(Clone)");
    const auto spheres = Named(s, "DemoPoolSphere(Clone)");
    EXPECT_EQ(cubes.size(), 6u) << "five from the stock and one made when it ran out; the last press reused one";
    EXPECT_EQ(spheres.size(), 2u);
    int active = 0;
    for (const Json& c : cubes) active += c["active"].get<bool>() ? 1 : 0;
    for (const Json& c : spheres) active += c["active"].get<bool>() ? 1 : 0;
    EXPECT_EQ(active, 1) << "everything else fell into the shredder and went back to its pool";
}

TEST(Demos, NextGoesToTheFollowingDemoAndFromTheLastBackToTheFirst) {
    TempDir dir;
    EXPECT_EQ(Play(dir, "asset-events", "next", 1)["scene"], "DemoLevelIncreaser");
    EXPECT_EQ(Play(dir, "pools", "next", 1)["scene"], "DemoAssetEvents");
}
