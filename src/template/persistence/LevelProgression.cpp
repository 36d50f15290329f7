/*
 * Keeps one number in step with its listeners and its save. Changes go through SetCurrentLevel,
 * which stores, raises and then saves; loading assigns the field directly and raises without
 * saving.
 */
#include "persistence/LevelProgression.h"

#include <limits>

namespace MorvGames::SaveSystem {
BALLCHAIN_DATA_ASSET(LevelProgression);

void LevelProgression::Reflect(Fields<LevelProgression>& f) {
    f.Field("currentLevel", &LevelProgression::currentLevel);
}

void LevelProgression::SetCurrentLevel(std::int32_t v) {
    currentLevel = v;
    OnCurrentLevelChanged.Raise(currentLevel);
    // The writer reads currentLevel when it runs, so a level changed by a listener above is what
    // gets written.
    Save([this](BinaryWriter& writer) { WriteData(writer); });
}

// At the top of the type the level stays where it is rather than wrapping to the most negative.
void LevelProgression::IncreaseLevel() {
    // At the limit this still raises and saves the unchanged level.
    SetCurrentLevel(currentLevel == std::numeric_limits<std::int32_t>::max() ? currentLevel : currentLevel + 1);
}

void LevelProgression::OnValidate() {
    if (currentLevel <= 0) currentLevel = 1;
    SetCurrentLevel(currentLevel);
}

void LevelProgression::OnEnable() {
    Initialize(name());
    Load([this](BinaryReader& reader) { ReadData(reader); });
}

void LevelProgression::WriteData(BinaryWriter& writer) const { writer.Write(currentLevel); }

void LevelProgression::ReadData(BinaryReader& reader) {
    // Taken as stored: a zero or negative level stays until OnValidate or another write replaces
    // it.
    currentLevel = reader.ReadInt32();
    OnCurrentLevelChanged.Raise(currentLevel);
}
}  // namespace MorvGames::SaveSystem
