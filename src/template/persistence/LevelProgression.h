#pragma once
#include <cstdint>

#include "flow/CallbackList.h"
#include "persistence/Saveable.h"
#include "platform/scenes/Reflection.h"

namespace MorvGames::SaveSystem {
/// A level number that is saved on every write. Editor asset menu: "LevelProgression/Level".
class LevelProgression : public Saveable {
public:
    static void Reflect(Fields<LevelProgression>& f);

    /// Told the level after every write and after loading.
    CallbackList<std::int32_t> OnCurrentLevelChanged;

    std::int32_t CurrentLevel() const { return currentLevel; }
    /// Stores `v` as it is (no bounds), tells the listeners and saves.
    void SetCurrentLevel(std::int32_t v);
    /// Writes the level plus one.
    void IncreaseLevel();

    /// After an edit of the value: writes it again, or 1 when it is not above 0.
    void OnValidate();

protected:
    void OnEnable() override;

private:
    void WriteData(BinaryWriter& writer) const;
    void ReadData(BinaryReader& reader);

    std::int32_t currentLevel = 1;
};
}  // namespace MorvGames::SaveSystem
