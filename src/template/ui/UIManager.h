#pragma once
#include <string>
#include <vector>

#include "platform/objects/Component.h"
#include "platform/objects/GameObject.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/TextLabel.h"
#include "platform/text/UIText.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"

/// The screen manager of a scene: owns the interface under `gameCanvas`, a fixed widget tree
/// whose widgets it finds by their child positions, shows the canvas that suits the scene's
/// role, wires the buttons that end or restart a level, and answers game events: the progress
/// bar, the "+{0} BALLS!" pop-up, the win and lose panels, and the end-of-level score.
class UIManager final : public Component {
public:
    static void Reflect(Fields<UIManager>& f);
    /// The published screen manager of the current scene (empty once its scene is unloaded).
    static inline Ref<UIManager> instance;

    /// Shows `scoreText`, adds `amount` to `endGameScore` and writes the new total in plain
    /// decimal digits.
    void SetEndGameScore(int amount);

    /// One widget of the tree: where it sits below `gameCanvas` ("2/0/4/1": child indexes,
    /// 0-based) and the field it fills ("" for the unnamed ones the animations use).
    struct WidgetPath {
        const char* path;
        const char* field;
        const char* kind;  // "object", or the component the child must carry
    };
    /// Every path of the widget tree, the unnamed ones included, in tree order.
    static const std::vector<WidgetPath>& WidgetTree();
    /// The widgets `root` lacks, one message each ("no child at 2/0/4/1 (nexLevelButton)", or
    /// "the child at 2/0/4/1 (nexLevelButton) has no Button"); empty for a complete tree.
    static std::vector<std::string> CheckWidgetTree(const Transform& root);
    /// Reports every widget the tree under `gameCanvas` lacks.
    void Audit(std::vector<std::string>& problems) const override;

    Ref<GameObject> gameCanvas;
    Ref<GameObject> innerJoystick;
    Ref<GameObject> outerJoystick;

    Ref<GameObject> logoCanvas, loadingCanvas, inGameCanvas, nonRestrictedInGameCanvas, levelEndBackGround,
        winGameBackground, loseGameBackfround, storeBackground, bannerBackground, settingsTab, totalCoinParentObject,
        restrictedInGameCanvas, preGameParent, inGameParent, endGameParent, storeParent, tutorialParent,
        preGameTutorialParent, inGameProgressPrent, healthBarParent, winGameParent, loseGameParent,
        unlockedItemBackground, unlockedItemParent;
    Ref<UIText> totalCoinText;
    Ref<TextLabel> levelNumberText;
    Ref<Button> storeOpenButton, storeCloseButton, restartButton, skipLevelButton, settingsButton,
        startButtonFullScreen, startButtonSmall, nexLevelButton, loseLevelButton;

    /// The end-of-level score display.
    Ref<TextLabel> scoreText;
    /// Starts at 0 with each screen manager; only SetEndGameScore changes it.
    int endGameScore = 0;

protected:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    void ReferenceSetter();
    void CanvasSetter();
    void ButtonSetter();
    void SetEvents(bool enable);

    void LoseUI();
    void WinUI();
    void SliderChange(float sliderValue);
    void BallAugmentTextSequence(int amount);
    void DeactivateInGameProgress();
    void ShowEndPanel(GameObject& parent);

    Ref<Slider> _progressSlider;
    Ref<TextLabel> _ballAugmentText;
    bool _duplicate = false;  // a second screen manager, destroyed at creation
};
