#pragma once
#include <string>
#include <vector>

#include "support/GameHarness.h"
#include "support/TempDir.h"

class Button;
class GameObject;
class UIManager;

/// A private asset folder holding the game's templates and data assets (copied, so the shipped
/// interface template is what runs) and scenes written by the test. A level scene holds what
/// every scene of the game holds: the scene flow, the preference manager, the game manager and
/// the interface template.
class UiFixture {
public:
    UiFixture();

    /// Writes scenes/<name>.json of the given scene type ("Logo", "Loading", "Game", "None")
    /// with the standard objects, `extraObjects` (a JSON list's items, comma separated) and,
    /// unless `canvasTemplate` is empty, an instance of that template.
    void WriteScene(const std::string& name, const std::string& sceneType, const std::string& extraObjects = "",
                    const std::string& canvasTemplate = "GameCanvas");
    /// Fields added to every scene flow written from now on (e.g. R"("interstitialLoadingScene": true)").
    std::string sceneSystemFields;
    /// Writes templates/<name>.json.
    void WriteTemplate(const std::string& name, const std::string& json);
    /// Writes build.json listing scenes/<name>.json for each name.
    void WriteBuildList(const std::vector<std::string>& names);
    /// Starts the engine on `buildIndex` and runs one frame (the interface is set up).
    bool Start(int buildIndex);

    /// The screen manager of the scene that runs now.
    UIManager& ui() const;
    /// Presses and releases the pointer on the button's centre (three frames).
    void Tap(const Button& button);
    /// Presses twice in a row, as a quick double tap does (five frames).
    void DoubleTap(const Button& button);

    TempDir assets;
    GameHarness game;
};
