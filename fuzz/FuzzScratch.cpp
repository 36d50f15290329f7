/*
 * Gives a process one temporary folder that is built on first request and deleted by a static
 * object's destructor, with helpers to fill and empty it.
 */
#include "FuzzScratch.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

namespace fs = std::filesystem;

namespace {
struct Folder {
    fs::path path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "ballchain-fuzz-XXXXXX").string();
        // mkdtemp swaps the trailing X's for a unique suffix inside the string's own buffer, so
        // afterwards pattern holds the real folder name.
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a scratch folder");
        path = pattern;
    }
    ~Folder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};
}  // namespace

namespace Fuzz {
const fs::path& Scratch() {
    static Folder folder;
    return folder.path;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write the scratch file " + path.string());
}

void Empty(const fs::path& folder) {
    std::error_code ignored;
    // A missing folder yields an end iterator, so nothing happens.
    for (const auto& entry : fs::directory_iterator(folder, ignored)) fs::remove_all(entry.path(), ignored);
}
}  // namespace Fuzz
