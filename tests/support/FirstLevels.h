#pragma once
#include <filesystem>

#include "support/TempDir.h"

/// The first level scenes the game had, kept as fixtures for the tests that tell a story about
/// one of them (tests/fixtures/levels): an asset folder with the game's templates, data and
/// scenes, those levels beside them, and their build list (logo, loading, RigLevel, Level2,
/// Level3, ScoreHoleDemo, PegBoardDemo), so levels 1-5 are build indexes 2-6.
class FirstLevels {
public:
    FirstLevels();
    const std::filesystem::path& assets() const { return assets_; }
    /// Where the fixture scene files are kept (scenes/<name>.json below it).
    static std::filesystem::path Source();

private:
    TempDir dir_;
    std::filesystem::path assets_;
};
