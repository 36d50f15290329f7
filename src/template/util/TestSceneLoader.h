#pragma once
#include "platform/scenes/Reflection.h"
#include "util/Singletons.h"

/// A persistent component that loads the next scene of the build list.
class TestSceneLoader final : public MorvGames::Utils::PersistentSingleton<TestSceneLoader> {
public:
    static void Reflect(Fields<TestSceneLoader>& f);

    /// Loads the scene after the active one. Past the last scene it is refused with an error,
    /// unless `wrapAround` is set: then the first scene follows the last (a list of demos).
    void LoadNextScene();

private:
    bool wrapAround = false;
};
