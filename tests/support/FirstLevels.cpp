/*
 * Assembles a temporary asset folder from links to the game's data and templates and from copies
 * of its scenes and the fixture scenes.
 */
#include "support/FirstLevels.h"

namespace fs = std::filesystem;

fs::path FirstLevels::Source() { return fs::path(BALLCHAIN_FIXTURE_DIR) / "levels"; }

FirstLevels::FirstLevels() : assets_(dir_ / "assets") {
    const fs::path game = BALLCHAIN_ASSET_DIR;
    fs::create_directories(assets_ / "scenes");
    fs::create_directory_symlink(game / "data", assets_ / "data");
    fs::create_directory_symlink(game / "templates", assets_ / "templates");
    // The fixtures are copied second, so a fixture scene replaces a game scene of the same file
    // name.
    for (const fs::path& from : {game / "scenes", Source() / "scenes"})
        for (const auto& entry : fs::directory_iterator(from))
            fs::copy_file(entry.path(), assets_ / "scenes" / entry.path().filename(),
                          fs::copy_options::overwrite_existing);
    fs::copy_file(Source() / "build.json", assets_ / "build.json");
}
