#pragma once
#include "platform/objects/Component.h"
#include "platform/scenes/Reflection.h"

/// Reads and writes the level number in the preference store ("CurrentLevel", 1 when absent).
/// The operations use no state of the component: once a preference manager has been published
/// they keep working after its scene has been unloaded.
class PreferenceManager final : public Component {
public:
    static inline Ref<PreferenceManager> instance;

    /// The stored level number, 1 when none is stored; a stored number below 1 reads as 1 (with
    /// a warning). Throws MissingReferenceError when no preference manager has been published in
    /// this run.
    static int CurrentLevel();
    /// Stores `targetValue` as the level number (same failure as CurrentLevel).
    static void SetCurrentLevel(int targetValue);

    /// Whether a preference manager has been published in this run.
    static bool IsPublished();

    /// Hands the engine's start-up the level number, before any scene publishes a manager: a
    /// recording writes down the stored level (read as CurrentLevel reads it) and --level N is
    /// stored as SetCurrentLevel stores it. The game's program calls it once, first thing.
    static void ConnectStartUp();

    static constexpr const char* kLevelKey = "CurrentLevel";

protected:
    void Awake() override;

private:
    static void RequirePublished();
    static inline long publishedInRun_ = 0;  // the engine run in which one was first published
};
