// The interface of a level as the player sees it: the heads-up display while playing and the
// win and lose panels at the end, photographed under a real GL context.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "ProgramRun.h"
#include "flow/PreferenceManager.h"
#include "platform/app/AppOptions.h"
#include "platform/desktop/DesktopApp.h"
#include "support/ScriptedLevelEnd.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
struct Rgb {
    int r, g, b;
};
Rgb At(const Image& image, int x, int y) {
    const unsigned char* p = image.At(x, y);
    return {p[0], p[1], p[2]};
}
int Brightness(const Rgb& c) { return std::max({c.r, c.g, c.b}); }
float Saturation(const Rgb& c) {
    const int hi = Brightness(c), lo = std::min({c.r, c.g, c.b});
    return hi == 0 ? 0.0f : float(hi - lo) / float(hi);
}
bool White(const Rgb& c) { return c.r > 225 && c.g > 225 && c.b > 225; }
// The strongest channel and whether it clearly leads: the hue family of a saturated colour.
char Family(const Rgb& c) {
    if (Saturation(c) < 0.35f) return '-';
    if (c.g > c.r && c.g > c.b) return 'g';
    if (c.b > c.r && c.b >= c.g) return 'b';
    if (c.g > 0.55f * c.r) return 'o';  // orange and yellow
    return 'r';                         // red and pink
}
int WhitePixels(const Image& image, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += White(At(image, x, y));
    return n;
}
// Pixels darker than `below` in a box: the letters of a dark label.
int DarkPixels(const Image& image, int x0, int y0, int x1, int y1, int below = 120) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += Brightness(At(image, x, y)) < below;
    return n;
}

// A copy of the rig level that ends by itself (`end` is a ScriptedLevelEnd's fields, or empty
// for a level that keeps running), with the game's own templates and data.
fs::path Fixture(const TempDir& dir, const nlohmann::json& end) {
    const fs::path source = BALLCHAIN_SOURCE_ASSETS;
    const fs::path assets = dir / "assets";
    fs::create_directories(assets / "scenes");
    fs::create_directory_symlink(source / "data", assets / "data");
    fs::create_directory_symlink(source / "templates", assets / "templates");
    std::ifstream in(source / "scenes" / "RigLevel.json");
    nlohmann::json scene = nlohmann::json::parse(in);
    if (!end.is_null()) {
        nlohmann::json component = end;
        component["type"] = "ScriptedLevelEnd";
        scene["objects"].push_back({{"name", "LevelEnd"}, {"components", {component}}});
    }
    std::ofstream(assets / "scenes" / "Level.json") << scene.dump();
    std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Level.json"]})";
    return assets;
}

// Runs this test program as the child below, under a display, and reads its screenshot.
Image Photograph(const std::string& name, const TempDir& dir, const nlohmann::json& end, int frames,
                 const std::string& size = "540x960") {
    const fs::path assets = Fixture(dir, end);
    const std::string shot = (dir / "shot.png").string();
    const ProgramResult run =
        RunProgram({"--gtest_filter=PanelScreenshotChild.*"}, true,
                   {"PANEL_ASSETS=" + assets.string(), "PANEL_DATA=" + (dir / "data").string(), "PANEL_SHOT=" + shot,
                    "PANEL_FRAMES=" + std::to_string(frames), "PANEL_SIZE=" + size},
                   fs::read_symlink("/proc/self/exe").string());
    EXPECT_EQ(run.exitCode, 0) << run.output;
    // BALLCHAIN_KEEP_SHOTS=DIR keeps the pictures (the ones in docs/ are made this way).
    if (const char* keep = std::getenv("BALLCHAIN_KEEP_SHOTS"))
        fs::copy_file(shot, fs::path(keep) / (name + ".png"), fs::copy_options::overwrite_existing);
    return ReadPng(shot);
}
}  // namespace

// The child run: the game in a window with the fixture's assets, level 7 stored.
TEST(PanelScreenshotChild, Run) {
    const char* assets = std::getenv("PANEL_ASSETS");
    if (!assets) GTEST_SKIP() << "runs only as the child of the panel screenshot tests";
    UseScriptedLevelEnd();
    AppOptions options;
    options.assetDir = assets;
    options.dataDir = std::getenv("PANEL_DATA");
    options.screenshot = std::getenv("PANEL_SHOT");
    options.frameLimit = std::atol(std::getenv("PANEL_FRAMES"));
    options.seed = 7;
    PreferenceManager::ConnectStartUp();  // --level is stored as the game stores it
    options.level = 7;
    options.quiet = true;
    const std::string size = std::getenv("PANEL_SIZE");
    options.width = std::stoi(size.substr(0, size.find('x')));
    options.height = std::stoi(size.substr(size.find('x') + 1));
    EXPECT_EQ(RunDesktop(options), 0);
}

// While playing: the level label in its pill at the top, the settings and restart buttons in
// the top corners, the progress bar below the label, and no panel.
TEST(PanelScreenshot, HeadsUpDisplayWhilePlaying) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const Image image = Photograph("ui-hud", dir, nullptr, 90);
    ASSERT_EQ(image.width, 540);
    EXPECT_TRUE(White(At(image, 180, 75))) << "level pill, left part";
    EXPECT_GT(DarkPixels(image, 200, 55, 340, 95), 300) << "LEVEL 7 written in the pill";
    EXPECT_EQ(Family(At(image, 492, 20)), 'b') << "restart button, top right";
    EXPECT_EQ(Family(At(image, 47, 20)), 'b') << "settings button (violet), top left";
    EXPECT_GT(WhitePixels(image, 30, 30, 65, 65), 40) << "the gear on the settings button";
    EXPECT_GT(WhitePixels(image, 475, 30, 510, 65), 40) << "the restart arrow on its button";
    // The bar spans x 80..460 at y 150 (from the top); its handle sits at the travel so far.
    int handle = 0, bar = 0;
    for (int x = 80; x < 460; ++x) {
        const Rgb c = At(image, x, 150);
        handle += Family(c) == 'o';
        bar += Brightness(c) > 200;
    }
    EXPECT_GT(handle, 25) << "yellow handle on the bar";
    EXPECT_GT(bar, 250) << "the bar itself";
    EXPECT_GT(Brightness(At(image, 20, 900)), 200) << "no dimmed panel over the level";
}

// Won: the level label has given way to the score, the scene is dimmed, the card with its
// ribbon and stars sits in the middle and the green next-level button below it.
TEST(PanelScreenshot, WinPanelAtItsPlaceWithScoreAndButton) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const Image image = Photograph("ui-win", dir, {{"_after", 0.5}, {"_outcome", "Win"}, {"_score", 42}}, 240);
    ASSERT_EQ(image.width, 540);
    EXPECT_EQ(Family(At(image, 222, 34)), 'r') << "SCORE caption above the score";
    EXPECT_GT(DarkPixels(image, 230, 60, 310, 100), 150) << "the score 42";
    EXPECT_LT(Brightness(At(image, 20, 900)), 170) << "the level is dimmed behind the panel";
    EXPECT_TRUE(White(At(image, 70, 450))) << "card, left edge";
    EXPECT_TRUE(White(At(image, 470, 450))) << "card, right edge";
    EXPECT_FALSE(White(At(image, 30, 450))) << "the card ends inside the screen";
    EXPECT_EQ(Family(At(image, 100, 220)), 'o') << "orange ribbon along the card's top";
    EXPECT_EQ(Family(At(image, 270, 360)), 'o') << "the middle star";
    EXPECT_EQ(Family(At(image, 130, 715)), 'g') << "next-level button, faded in";
    EXPECT_GT(WhitePixels(image, 150, 695, 390, 735), 400) << "its label";
}

// A ball lost while playing: the counter below the bar shows seven, with the red "−1" beside
// it; three left turn it red.
TEST(PanelScreenshot, BallCounterCountsAndPopsALoss) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const Image image = Photograph("ui-ball-lost", dir, {{"_after", 60.0}, {"_pop", 1}, {"_popAt", 1.5}}, 100);
    ASSERT_EQ(image.width, 540);
    EXPECT_TRUE(White(At(image, 300, 226))) << "counter pill below the bar";
    EXPECT_EQ(Family(At(image, 231, 214)), 'b') << "the blue ball on the pill";
    EXPECT_GT(DarkPixels(image, 265, 190, 320, 232), 60) << "the count";
    int red = 0;
    for (int y = 185; y < 240; ++y)
        for (int x = 335; x < 400; ++x) red += Family(At(image, x, y)) == 'r';
    EXPECT_GT(red, 80) << "the red -1 beside it";

    TempDir few;
    const Image warning =
        Photograph("ui-ball-counter-warning", few, {{"_after", 60.0}, {"_pop", 5}, {"_popAt", 1.0}}, 140);
    int redCount = 0;
    for (int y = 190; y < 232; ++y)
        for (int x = 265; x < 320; ++x) redCount += Family(At(warning, x, y)) == 'r';
    EXPECT_GT(redCount, 40) << "three left: the count in red";
}

// The stars tell a great run from a poor one: three gold stars for a chain that kept its
// balls, one gold and two empty for one that lost most of them.
TEST(PanelScreenshot, WinPanelStarsFollowTheRun) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    struct Case {
        const char* name;
        int pop;
        char left, middle, right;  // hue family at each star's centre: 'o' gold, '-' empty
    };
    const Case cases[] = {{"ui-win-great", 0, 'o', 'o', 'o'}, {"ui-win-poor", 6, 'o', '-', '-'}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const Image image =
            Photograph(c.name, dir, {{"_after", 1.0}, {"_outcome", "Win"}, {"_score", 42}, {"_pop", c.pop}}, 300);
        ASSERT_EQ(image.width, 540);
        EXPECT_EQ(Family(At(image, 160, 392)), c.left);
        EXPECT_EQ(Family(At(image, 270, 372)), c.middle);
        EXPECT_EQ(Family(At(image, 380, 392)), c.right);
        EXPECT_GT(DarkPixels(image, 180, 470, 360, 500), 150) << "the message";
    }
}

// Lost: the card with its red ribbon and cross, and the try-again button below.
TEST(PanelScreenshot, LosePanelAtItsPlaceWithItsButton) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const Image image = Photograph("ui-lose", dir, {{"_after", 0.5}, {"_outcome", "Lose"}}, 240);
    ASSERT_EQ(image.width, 540);
    EXPECT_LT(Brightness(At(image, 20, 900)), 170) << "the level is dimmed behind the panel";
    EXPECT_TRUE(White(At(image, 70, 450))) << "card";
    EXPECT_EQ(Family(At(image, 100, 220)), 'r') << "red ribbon";
    EXPECT_EQ(Family(At(image, 270, 380)), 'r') << "the cross in its badge";
    EXPECT_EQ(Family(At(image, 130, 715)), 'r') << "try-again button";
    EXPECT_LT(DarkPixels(image, 0, 0, 540, 120, 60), 50) << "no level label or score over the panel";
}

// A landscape window: the canvas keeps the whole portrait layout on screen, so the panel is
// smaller but whole and centred, with its button below it.
TEST(PanelScreenshot, WinPanelFitsALandscapeWindow) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const Image image = Photograph("ui-win-landscape", dir, {{"_after", 0.5}, {"_outcome", "Win"}}, 240, "960x540");
    ASSERT_EQ(image.width, 960);
    // Scale 540 / 1920: the card is 248 x 214 pixels around (480, 230).
    EXPECT_TRUE(White(At(image, 380, 250))) << "card";
    EXPECT_TRUE(White(At(image, 580, 250))) << "card";
    EXPECT_FALSE(White(At(image, 330, 250))) << "card edge";
    EXPECT_EQ(Family(At(image, 405, 402)), 'g') << "next-level button below the card";
    EXPECT_LT(Brightness(At(image, 100, 270)), 170) << "dimmed beside the panel";
}
