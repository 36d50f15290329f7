// The program without its assets, or with a broken asset folder: one message that names the
// folder and the file (and, when nothing was found, where it looked and how to point at one),
// exit 1, before any window or scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/Command.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {
// The program under `folder`, linked rather than copied where the file system allows: it finds
// its assets from where it is run from.
fs::path PlaceProgram(const fs::path& folder) {
    const fs::path program = fs::path(BALLCHAIN_BINARY_DIR) / "src" / "ballchain";
    fs::create_directories(folder);
    std::error_code ec;
    fs::create_hard_link(program, folder / "ballchain", ec);
    if (ec) fs::copy_file(program, folder / "ballchain");
    return folder / "ballchain";
}

// The shipped build list, its scenes and the data its first scene needs, minus `missing`.
fs::path PartialAssets(const fs::path& folder, const std::string& missing) {
    fs::copy(BALLCHAIN_ASSET_DIR, folder, fs::copy_options::recursive);
    fs::remove(folder / missing);
    return folder;
}
}  // namespace

TEST(AssetFolder, AMissingOrPartialFolderStopsTheRunWithOneMessageNamingFolderAndFile) {
    TempDir dir;
    const fs::path program = PlaceProgram(dir / "alone" / "bin");
    fs::create_directories(dir / "empty");
    const fs::path noScene = PartialAssets(dir / "no-scene", "scenes/Level03.json");
    const fs::path noList = PartialAssets(dir / "no-list", "build.json");
    struct Case {
        std::string name, environment, arguments;
        std::vector<std::string> said;
    };
    const std::vector<Case> cases = {
        {"nothing found",
         "",
         "",
         {"cannot find the game's assets", (dir / "alone" / "bin" / "assets").string(),
          (dir / "alone" / "share" / "ballchain" / "assets").string(), "--assets DIR", "BALLCHAIN_ASSETS"}},
        {"--assets without a build list",
         "",
         "--assets " + noList.string(),
         {"no build.json in the asset folder " + noList.string() + " (from --assets)"}},
        {"BALLCHAIN_ASSETS on an empty folder",
         "BALLCHAIN_ASSETS=" + (dir / "empty").string(),
         "",
         {"no build.json in the asset folder " + (dir / "empty").string() + " (from BALLCHAIN_ASSETS)"}},
        {"a scene of the build list is missing",
         "",
         "--assets " + noScene.string(),
         {"the asset folder " + noScene.string(), "build.json names scenes/Level03.json, which is missing"}},
    };
    for (const Case& c : cases) {
        // Run from the temporary folder, so the working folder's assets/ is not the tree's.
        const CommandResult run =
            RunCommand("cd " + ShellQuote(dir.path().string()) + " && env -u BALLCHAIN_ASSETS " + c.environment + " " +
                       ShellQuote(program.string()) + " --headless --frames 5 " + c.arguments + " 2>&1");
        EXPECT_EQ(run.exitCode, 1) << c.name << ": " << run.output;
        for (const std::string& text : c.said)
            EXPECT_NE(run.output.find(text), std::string::npos) << c.name << ": no '" << text << "' in\n" << run.output;
        std::size_t errors = 0;
        for (std::size_t at = run.output.find("error:"); at != std::string::npos;
             at = run.output.find("error:", at + 1))
            ++errors;
        EXPECT_EQ(errors, 1u) << c.name << ": one message, not a cascade\n" << run.output;
    }
}
