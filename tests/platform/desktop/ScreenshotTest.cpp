#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "ProgramRun.h"
#include "platform/text/RichText.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {
Json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return Json::parse(in);
}

Color MaterialColor(const fs::path& assets, const std::string& name) {
    const Json material = ReadJson(assets / "data" / (name + ".json"));
    Color c;
    const Json& value = material.at("_Color");
    if (value.is_string())
        ParseColorName(value.get<std::string>(), c);
    else
        c = Color(value[0], value[1], value[2]);
    return c;
}

// The level to photograph: the chain's rig level from the game's assets when it is there (in a
// folder of its own whose build list starts with it), else the renderer's showcase fixture.
struct Level {
    fs::path assets;
    std::vector<Color> balls;
    Color track;
};

Level PrepareLevel(const TempDir& dir) {
    const fs::path source = BALLCHAIN_SOURCE_ASSETS;
    Level level;
    fs::path scene;
    if (fs::exists(source / "scenes" / "RigLevel.json")) {
        level.assets = dir / "assets";
        fs::create_directories(level.assets / "scenes");
        fs::create_directory_symlink(source / "data", level.assets / "data");
        fs::create_directory_symlink(source / "templates", level.assets / "templates");
        fs::copy_file(source / "scenes" / "RigLevel.json", level.assets / "scenes" / "RigLevel.json");
        std::ofstream(level.assets / "build.json") << R"({"scenes": ["scenes/RigLevel.json"]})";
        scene = level.assets / "scenes" / "RigLevel.json";
    } else {
        level.assets = fs::path(BALLCHAIN_FIXTURE_DIR) / "desktop";
        scene = level.assets / "scenes" / "Showcase.json";
    }
    for (const auto& entry : fs::directory_iterator(level.assets / "data"))
        if (entry.path().stem().string().rfind("Ball", 0) == 0)
            level.balls.push_back(MaterialColor(level.assets, entry.path().stem().string()));
    const Json document = ReadJson(scene);
    for (const Json& object : document.at("objects"))
        if (object.value("name", "") == "Track")
            for (const Json& c : object.at("components"))
                if (c.value("type", "") == "MeshRenderer")
                    level.track = MaterialColor(level.assets, c.at("material").at("asset"));
    return level;
}

// Shading changes brightness, not hue: compare colours by their proportions.
bool SameHue(const unsigned char* p, const Color& c, float tolerance) {
    const float pm = std::max({p[0], p[1], p[2], static_cast<unsigned char>(1)}) / 255.0f;
    const float cm = std::max({c.r, c.g, c.b, 1e-3f});
    const float d = std::abs(p[0] / 255.0f / pm - c.r / cm) + std::abs(p[1] / 255.0f / pm - c.g / cm) +
                    std::abs(p[2] / 255.0f / pm - c.b / cm);
    return d < tolerance;
}
float Saturation(const unsigned char* p) {
    const int hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
    return hi == 0 ? 0.0f : float(hi - lo) / float(hi);
}
}  // namespace

// The level drawn under a real GL context: not blank, the balls' colours show, and the track
// fills the lower part of the portrait frame (the camera looks down the track from behind).
TEST(Screenshot, RigLevelShowsColouredBallsOnTheTrackInTheLowerPart) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const Level level = PrepareLevel(dir);
    const std::string shot = (dir / "shot.png").string();
    const ProgramResult run = RunProgram({"--assets", level.assets.string(), "--data-dir", (dir / "data").string(),
                                          "--seed", "7", "--screenshot", shot, "--frames", "90"},
                                         true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("multisampling: 4x (--screenshot)"), std::string::npos) << run.output;
    const Image image = ReadPng(shot);
    ASSERT_EQ(image.width, 540);
    ASSERT_EQ(image.height, 960);

    std::set<int> colours;
    int ballPixels = 0, trackUpper = 0, trackLower = 0;
    std::vector<int> perBall(level.balls.size(), 0);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const unsigned char* p = image.At(x, y);
            colours.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            const int value = std::max({p[0], p[1], p[2]});
            for (std::size_t b = 0; b < level.balls.size(); ++b)
                if (Saturation(p) > 0.35f && value > 60 && SameHue(p, level.balls[b], 0.25f)) {
                    ++perBall[b];
                    ++ballPixels;
                    break;
                }
            if (value > 60 && value < 205 && Saturation(p) < 0.25f && SameHue(p, level.track, 0.12f))
                (y < image.height / 2 ? trackUpper : trackLower) += 1;
        }
    EXPECT_GT(colours.size(), 40u) << "the frame looks blank";
    EXPECT_GT(ballPixels, 300) << "ball colours are missing";
    EXPECT_GT(*std::max_element(perBall.begin(), perBall.end()), 100);
    const int half = image.width * image.height / 2;
    EXPECT_GT(trackLower, half / 5) << "the track should fill much of the lower half";
    EXPECT_GT(trackLower, trackUpper * 2) << "the track lies mainly in the lower half";
}

// Without a window the program says so once, points to --headless and fails; a missing font
// or a 1 x 1 window do not crash it.
TEST(Screenshot, BadEnvironmentsEndWithOneClearMessage) {
    TempDir dir;
    const std::string assets = (fs::path(BALLCHAIN_FIXTURE_DIR) / "desktop").string();
    const std::string data = (dir / "data").string();
    const ProgramResult noDisplay = RunProgram({"--assets", assets, "--data-dir", data, "--frames", "2"}, false);
    EXPECT_EQ(noDisplay.exitCode, 1) << noDisplay.output;
    EXPECT_NE(noDisplay.output.find("--headless"), std::string::npos) << noDisplay.output;

    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    const ProgramResult noFont = RunProgram({"--assets", assets, "--data-dir", data, "--frames", "2"}, true,
                                            {"BALLCHAIN_FONT_DIR=" + (dir / "nofonts").string()});
    EXPECT_EQ(noFont.exitCode, 1) << noFont.output;
    EXPECT_NE(noFont.output.find("font"), std::string::npos) << noFont.output;
    EXPECT_NE(noFont.output.find("--headless"), std::string::npos) << noFont.output;

    const std::string tiny = (dir / "tiny.png").string();
    const ProgramResult small = RunProgram(
        {"--assets", assets, "--data-dir", data, "--size", "1x1", "--screenshot", tiny, "--frames", "5"}, true);
    EXPECT_EQ(small.exitCode, 0) << small.output;
    EXPECT_GE(ReadPng(tiny).width, 1);
}

// The same shader bodies must also build for a phone or browser (OpenGL ES 3.0 / WebGL 2).
TEST(Screenshot, ShadersCompileAsGlslEs300) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    const ProgramResult run = RunProgram({}, true, {}, BALLCHAIN_GLSL_ES_CHECK);
    if (run.exitCode == 2) GTEST_SKIP() << "no OpenGL ES 3.0 context here: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Glyphs baked one by one as the text asks for them (the browser, fonts without an atlas) are
// the glyphs of the atlas file the build makes; an atlas of other fonts is not used.
TEST(Screenshot, FontAtlasFileAndGlyphsBakedOnDemandAgree) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const ProgramResult run = RunProgram({dir.path().string()}, true, {}, BALLCHAIN_FONT_ATLAS_CHECK);
    if (run.exitCode == 2) GTEST_SKIP() << "no OpenGL 3.3 context here: " << run.output;
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// Every drawn frame reaches the window, not only the first (the program's sky changes after it).
TEST(Screenshot, TheWindowShowsTheLastDrawnFrame) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    const ProgramResult run = RunProgram({}, true, {}, BALLCHAIN_PRESENT_CHECK);
    EXPECT_EQ(run.exitCode, 0) << run.output;
}

// The interface of the showcase fixture (canvas made for 1080 x 1920, so half size on screen)
// lands where its anchors put it, in its colours, with its text drawn.
TEST(Screenshot, InterfaceIsDrawnWhereItsAnchorsPlaceIt) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const std::string shot = (dir / "ui.png").string();
    const ProgramResult run = RunProgram({"--assets", (fs::path(BALLCHAIN_FIXTURE_DIR) / "desktop").string(),
                                          "--data-dir", (dir / "data").string(), "--screenshot", shot, "--frames", "3"},
                                         true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image image = ReadPng(shot);
    ASSERT_EQ(image.width, 540);
    struct Spot {
        const char* what;
        int x, y;  // pixels from the top-left
        Color color;
    };
    const Spot spots[] = {
        {"restart button (top-right, 55 x 165 px in)", 485, 187, {0x3D / 255.0f, 0x9B / 255.0f, 1.0f}},
        {"progress fill (left 40% of the bar)", 150, 120, {0x4C / 255.0f, 0xD9 / 255.0f, 0x8A / 255.0f}},
        {"progress handle (at 40%)", 235, 120, {1.0f, 0xC9 / 255.0f, 0x3C / 255.0f}},
    };
    for (const Spot& s : spots) {
        const unsigned char* p = image.At(s.x, s.y);
        EXPECT_TRUE(SameHue(p, s.color, 0.2f) && Saturation(p) > 0.4f)
            << s.what << ": got " << int(p[0]) << "," << int(p[1]) << "," << int(p[2]);
    }
    int dark = 0;  // the title's letters
    for (int y = 35; y < 75; ++y)
        for (int x = 200; x < 340; ++x)
            if (std::max({image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2]}) < 140) ++dark;
    EXPECT_GT(dark, 150) << "the title text is missing";
}

// Drawn at half the resolution, the scene is softer and the interface is as sharp as at full
// resolution: the title's letters cover the same pixels, while the scene's pixels change.
TEST(Screenshot, AtHalfResolutionTheSceneSoftensAndTheInterfaceStaysSharp) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const auto shoot = [&](const std::string& scale) {
        const std::string shot = (dir / ("shot-" + scale + ".png")).string();
        const ProgramResult run =
            RunProgram({"--assets", (fs::path(BALLCHAIN_FIXTURE_DIR) / "desktop").string(), "--data-dir",
                        (dir / "data").string(), "--screenshot", shot, "--frames", "3", "--resolution-scale", scale},
                       true);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        return ReadPng(shot);
    };
    const Image full = shoot("1"), half = shoot("0.5");
    ASSERT_EQ(full.width, 540);
    ASSERT_EQ(half.width, 540) << "the picture keeps the screen's size";
    const auto darkLetters = [](const Image& image) {
        int dark = 0;
        for (int y = 35; y < 75; ++y)
            for (int x = 200; x < 340; ++x)
                if (std::max({image.At(x, y)[0], image.At(x, y)[1], image.At(x, y)[2]}) < 140) ++dark;
        return dark;
    };
    EXPECT_GT(darkLetters(full), 150);
    EXPECT_NEAR(darkLetters(half), darkLetters(full), darkLetters(full) * 0.03);
    long sceneDifference = 0;  // below the interface's top rows
    for (int y = 300; y < 900; ++y)
        for (int x = 0; x < 540; ++x)
            for (int c = 0; c < 3; ++c) sceneDifference += std::abs(int(full.At(x, y)[c]) - int(half.At(x, y)[c]));
    EXPECT_GT(sceneDifference, 540L * 600 / 10) << "the scene was drawn at the same resolution";
}

// A camera looking straight down at the ground and a block high up behind it, outside its
// view: the sun, low behind the block, throws the block's shadow into the middle of the
// picture. Culling shadow casters by what the camera sees would lose it.
TEST(Screenshot, ACasterOutsideTheViewStillShadowsWhatIsInIt) {
    if (!DisplayAvailable()) GTEST_SKIP() << "no display and no xvfb-run";
    TempDir dir;
    const fs::path assets = dir / "assets";
    const fs::path fixture = fs::path(BALLCHAIN_FIXTURE_DIR) / "desktop";
    fs::create_directories(assets / "scenes");
    fs::create_directory_symlink(fixture / "data", assets / "data");
    fs::create_directory_symlink(fixture / "templates", assets / "templates");
    std::ofstream(assets / "build.json") << R"({"scenes": ["scenes/Shadow.json"]})";
    std::ofstream(assets / "scenes" / "Shadow.json") << R"({"name": "Shadow", "objects": [
        {"name": "Camera", "position": [0, 10, 0], "rotation": [90, 0, 0],
         "components": [{"type": "Camera", "fieldOfView": 40}]},
        {"name": "Sun", "rotation": [45, 0, 0], "components": [{"type": "Light", "shadowStrength": 1}]},
        {"name": "Ground", "scale": [3, 1, 3],
         "components": [{"type": "MeshRenderer", "mesh": "plane", "material": {"asset": "Ground"}}]},
        {"name": "Block", "position": [0, 6, -6], "scale": [2, 2, 2],
         "components": [{"type": "MeshRenderer", "mesh": "box", "material": {"asset": "Ground"}}]}]})";
    const std::string shot = (dir / "shadow.png").string();
    const ProgramResult run = RunProgram(
        {"--assets", assets.string(), "--data-dir", (dir / "data").string(), "--screenshot", shot, "--frames", "3"},
        true);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const Image image = ReadPng(shot);
    ASSERT_EQ(image.width, 540);
    auto brightness = [&](int x, int y) {
        const unsigned char* p = image.At(x, y);
        return int(p[0]) + int(p[1]) + int(p[2]);
    };
    // The block's shadow covers the ground around the point below the camera (the middle of
    // the picture); the ground near the top and bottom edges is in the sun.
    const int shaded = brightness(270, 480);
    EXPECT_LT(shaded * 10, brightness(270, 40) * 8) << "no shadow in the middle: " << shaded;
    EXPECT_LT(shaded * 10, brightness(270, 920) * 8) << "no shadow in the middle: " << shaded;
}
