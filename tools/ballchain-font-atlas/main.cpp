// Makes the folder of fonts the game ships: the two font files it draws text with, copied from
// FONT-FOLDER, and the atlas of their glyphs baked from those copies, so that no start-up of
// the game bakes one.
//
//     ballchain-font-atlas FONT-FOLDER OUT-FOLDER
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/gl/FontAtlas.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc != 3) {
        std::fprintf(stderr, "usage: ballchain-font-atlas FONT-FOLDER OUT-FOLDER\n");
        return 2;
    }
    const fs::path from = argv[1], to = argv[2];
    std::error_code ec;
    fs::create_directories(to, ec);
    for (const char* name : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        fs::copy_file(from / name, to / name, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            std::fprintf(stderr, "ballchain-font-atlas: cannot copy %s to %s: %s\n", (from / name).c_str(), to.c_str(),
                         ec.message().c_str());
            return 1;
        }
    }
    std::string error;
    if (!FontAtlas::Write((to / "DejaVuSans.ttf").string(), (to / "DejaVuSans-Bold.ttf").string(),
                          to / "font-atlas.bin", error)) {
        std::fprintf(stderr, "ballchain-font-atlas: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
