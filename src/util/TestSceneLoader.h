#pragma once
#include "util/Singletons.h"

/// A persistent component that loads the next scene of the build list.
class TestSceneLoader final : public MorvGames::Utils::PersistentSingleton<TestSceneLoader> {
public:
    /// Loads the scene after the active one; no wrap-around (past the end is refused with an error).
    void LoadNextScene();
};
