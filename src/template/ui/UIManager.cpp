/*
 * Binds a fixed tree of widgets to fields and drives them from game events and button presses.
 * Start resolves child-index paths below the game canvas into fields, then picks the canvas for
 * the scene type and wires the buttons, both of which rely on those fields. Enabling and disabling
 * add and remove the handlers for winning, losing, travel, ball gains and game over. A separate
 * check walks a fuller list of the same paths and collects problems as text instead of throwing.
 */
#include "ui/UIManager.h"

#include <memory>
#include <stdexcept>

#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "flow/SceneSystem.h"
#include "platform/objects/GameObject.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/Scene.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/TextLabel.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"

BALLCHAIN_COMPONENT(UIManager);

void UIManager::Reflect(Fields<UIManager>& f) {
    // Only these six are registered by name; the other widget references are filled by
    // ReferenceSetter from their place in the tree.
    f.Field("gameCanvas", &UIManager::gameCanvas)
        .Field("innerJoystick", &UIManager::innerJoystick)
        .Field("outerJoystick", &UIManager::outerJoystick)
        .Field("scoreText", &UIManager::scoreText)
        .Field("_progressSlider", &UIManager::_progressSlider)
        .Field("_ballAugmentText", &UIManager::_ballAugmentText);
}

namespace {
// The child at `path` ("2/0/4/1") below `root`, or null when a step is missing.
Transform* ChildAt(const Transform& root, std::string_view path) {
    const Transform* node = &root;
    // Takes one step per pass: "2/0/4/1" goes to child 2, then its child 0, then 4, then 1. An
    // empty path skips the loop and gives the root itself.
    while (!path.empty()) {
        const std::size_t slash = path.find('/');
        const std::string_view step = path.substr(0, slash);
        int index = 0;
        // Builds the index digit by digit, so "12" becomes 1, then 12. Characters are not checked,
        // so paths must hold only digits and slashes.
        for (char c : step) index = index * 10 + (c - '0');
        if (index >= node->childCount()) return nullptr;
        node = &node->GetChild(index);
        // Without a further slash the path becomes empty, which ends the loop after this step.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    // The walk only reads, but callers change the widget they get back, so const is dropped here.
    return const_cast<Transform*>(node);
}

// Tells whether an object meets a `kind` from WidgetTree. A kind not listed here gives false, so a
// new kind in the tree needs a branch here, or CheckWidgetTree reports its widget as lacking it.
bool HasKind(const GameObject& object, std::string_view kind) {
    if (kind == "object") return true;
    if (kind == "Button") return object.GetComponent<Button>() != nullptr;
    if (kind == "Button+Image") return object.GetComponent<Button>() && object.GetComponent<Image>();
    if (kind == "UIText") return object.GetComponent<UIText>() != nullptr;
    if (kind == "TextLabel") return object.GetComponent<TextLabel>() != nullptr;
    return false;
}

// One lookup of ReferenceSetter: the path, and how the found child fills its field.
struct Lookup {
    const char* path;
    const char* field;
    // A plain function pointer lets fields of different types sit in one table.
    void (*store)(UIManager&, GameObject&);
};
// The member is a template argument, so each field gets its own captureless function that fits
// `Lookup::store`.
template <Ref<GameObject> UIManager::*M>
void StoreObject(UIManager& m, GameObject& o) {
    m.*M = o;
}
// Does not report a child that lacks the component; CheckWidgetTree is where the kind is tested.
template <class T, Ref<T> UIManager::*M>
void StoreComponent(UIManager& m, GameObject& o) {
    m.*M = o.GetComponent<T>();
}

// The error text's field name and the member written come from the same token, so the two cannot
// drift apart.
#define UI_OBJECT(path, field) \
    Lookup { path, #field, &StoreObject<&UIManager::field> }
#define UI_COMPONENT(path, type, field) \
    Lookup { path, #field, &StoreComponent<type, &UIManager::field> }

// In the order the screen manager looks them up.
const Lookup kLookups[] = {
    UI_OBJECT("0", logoCanvas),
    UI_OBJECT("1", loadingCanvas),
    UI_OBJECT("2", inGameCanvas),
    UI_OBJECT("2/1", restrictedInGameCanvas),
    UI_OBJECT("2/1/0", preGameParent),
    UI_COMPONENT("2/1/0/0", Button, startButtonFullScreen),
    UI_COMPONENT("2/1/0/1", Button, startButtonSmall),
    UI_OBJECT("2/1/0/2", preGameTutorialParent),
    UI_OBJECT("2/1/1", inGameParent),
    UI_OBJECT("2/1/1/0", inGameProgressPrent),
    UI_OBJECT("2/1/1/1", healthBarParent),
    UI_OBJECT("2/1/2", endGameParent),
    UI_OBJECT("2/0", nonRestrictedInGameCanvas),
    UI_OBJECT("2/0/4", winGameParent),
    UI_COMPONENT("2/0/4/1", Button, nexLevelButton),
    UI_OBJECT("2/0/5", loseGameParent),
    UI_COMPONENT("2/0/5/1", Button, loseLevelButton),
    UI_OBJECT("2/1/2/2/0", unlockedItemParent),
    UI_COMPONENT("2/1/5/0/1", TextLabel, levelNumberText),
    UI_OBJECT("2/1/3", storeParent),
    UI_OBJECT("2/1/4", tutorialParent),
    UI_OBJECT("2/0/0/0", winGameBackground),
    UI_OBJECT("2/0/0/1", loseGameBackfround),
    UI_OBJECT("2/0/0/2", levelEndBackGround),
    UI_OBJECT("2/0/0/3", storeBackground),
    UI_OBJECT("2/0/0/4", unlockedItemBackground),
    UI_OBJECT("2/0/0/5", bannerBackground),
    UI_OBJECT("2/0/1/4", settingsTab),
    UI_OBJECT("2/0/2", totalCoinParentObject),
    UI_COMPONENT("2/0/2/1", UIText, totalCoinText),
    UI_COMPONENT("2/0/1/0", Button, storeOpenButton),
    UI_COMPONENT("2/0/1/1", Button, storeCloseButton),
    UI_COMPONENT("2/0/1/2", Button, restartButton),
    UI_COMPONENT("2/0/1/3", Button, skipLevelButton),
    UI_COMPONENT("2/0/1/4/1", Button, settingsButton),
};
#undef UI_OBJECT
#undef UI_COMPONENT

std::string SceneName(const GameObject& object) {
    return object.scene() ? "'" + object.scene()->name() + "'" : "(no scene)";
}
}  // namespace

// Lists what CheckWidgetTree expects. A path changed here must also change in `kLookups`, which
// does the actual binding. The unnamed "2/0/4/2" and "2/0/5/2" are the panels ShowEndPanel slides,
// and the two "Button+Image" entries are the children whose image it fades.
const std::vector<UIManager::WidgetPath>& UIManager::WidgetTree() {
    static const std::vector<WidgetPath> tree = {
        {"0", "logoCanvas", "object"},
        {"1", "loadingCanvas", "object"},
        {"2", "inGameCanvas", "object"},
        {"2/0", "nonRestrictedInGameCanvas", "object"},
        {"2/0/0/0", "winGameBackground", "object"},
        {"2/0/0/1", "loseGameBackfround", "object"},
        {"2/0/0/2", "levelEndBackGround", "object"},
        {"2/0/0/3", "storeBackground", "object"},
        {"2/0/0/4", "unlockedItemBackground", "object"},
        {"2/0/0/5", "bannerBackground", "object"},
        {"2/0/1/0", "storeOpenButton", "Button"},
        {"2/0/1/1", "storeCloseButton", "Button"},
        {"2/0/1/2", "restartButton", "Button"},
        {"2/0/1/3", "skipLevelButton", "Button"},
        {"2/0/1/4", "settingsTab", "object"},
        {"2/0/1/4/1", "settingsButton", "Button"},
        {"2/0/2", "totalCoinParentObject", "object"},
        {"2/0/2/1", "totalCoinText", "UIText"},
        {"2/0/3", "", "object"},
        {"2/0/4", "winGameParent", "object"},
        {"2/0/4/1", "nexLevelButton", "Button+Image"},
        {"2/0/4/2", "", "object"},
        {"2/0/5", "loseGameParent", "object"},
        {"2/0/5/1", "loseLevelButton", "Button+Image"},
        {"2/0/5/2", "", "object"},
        {"2/1", "restrictedInGameCanvas", "object"},
        {"2/1/0", "preGameParent", "object"},
        {"2/1/0/0", "startButtonFullScreen", "Button"},
        {"2/1/0/1", "startButtonSmall", "Button"},
        {"2/1/0/2", "preGameTutorialParent", "object"},
        {"2/1/1", "inGameParent", "object"},
        {"2/1/1/0", "inGameProgressPrent", "object"},
        {"2/1/1/1", "healthBarParent", "object"},
        {"2/1/2", "endGameParent", "object"},
        {"2/1/2/2/0", "unlockedItemParent", "object"},
        {"2/1/3", "storeParent", "object"},
        {"2/1/4", "tutorialParent", "object"},
        {"2/1/5/0", "", "object"},
        {"2/1/5/0/1", "levelNumberText", "TextLabel"},
    };
    return tree;
}

std::vector<std::string> UIManager::CheckWidgetTree(const Transform& root) {
    std::vector<std::string> problems;
    for (const WidgetPath& w : WidgetTree()) {
        // Gives "2/0/4/1 (nexLevelButton)" for a named widget and the bare path, such as
        // "2/0/4/2", for an unnamed one.
        const std::string what = std::string(w.path) + (*w.field ? std::string(" (") + w.field + ")" : std::string());
        const Transform* child = ChildAt(root, w.path);
        if (!child)
            problems.push_back("no child at " + what);
        else if (!HasKind(child->gameObject(), w.kind))
            problems.push_back("the child at " + what + " has no " + w.kind);
    }
    return problems;
}

// The first screen manager publishes itself and a later one gives way. The flag is needed besides
// Destroy because OnEnable, Start and OnDisable test it, which keeps the duplicate from
// subscribing to events or rewiring buttons.
void UIManager::Awake() {
    if (instance && instance.get() != this) {
        _duplicate = true;
        Destroy(&gameObject());
        return;
    }
    instance = this;
}

void UIManager::OnEnable() {
    if (!_duplicate) SetEvents(true);
}

void UIManager::OnDisable() {
    if (!_duplicate) SetEvents(false);
}

void UIManager::Start() {
    if (_duplicate) return;
    // Must come first: the two calls after it dereference the canvases and buttons it fills.
    ReferenceSetter();
    CanvasSetter();
    ButtonSetter();
}

// The two branches mirror each other. A handler added in one needs its removal in the other, or it
// stays subscribed after this component is disabled.
void UIManager::SetEvents(bool enable) {
    if (enable) {
        EventManager::OnLose.Add<&UIManager::LoseUI>(this);
        EventManager::OnWin.Add<&UIManager::WinUI>(this);
        EventManager::OnPlayerTravel.Add<&UIManager::SliderChange>(this);
        EventManager::OnBallAugment.Add<&UIManager::BallAugmentTextSequence>(this);
        EventManager::OnGameOver.Add<&UIManager::DeactivateInGameProgress>(this);
    } else {
        EventManager::OnLose.Remove<&UIManager::LoseUI>(this);
        EventManager::OnWin.Remove<&UIManager::WinUI>(this);
        EventManager::OnPlayerTravel.Remove<&UIManager::SliderChange>(this);
        EventManager::OnBallAugment.Remove<&UIManager::BallAugmentTextSequence>(this);
        EventManager::OnGameOver.Remove<&UIManager::DeactivateInGameProgress>(this);
    }
}

// Fills the fields in table order and throws at the first missing child, leaving the later fields
// unset. CheckWidgetTree goes on past a gap and lists them all.
void UIManager::ReferenceSetter() {
    const Transform& root = gameCanvas->transform();
    for (const Lookup& lookup : kLookups) {
        Transform* child = ChildAt(root, lookup.path);
        if (!child)
            throw std::runtime_error("scene " + SceneName(gameObject()) + ": the widget tree under " +
                                     gameCanvas->describe() + " has no child at " + lookup.path + " (" + lookup.field +
                                     "); the widgets after it are not looked up");
        lookup.store(*this, child->gameObject());
    }
    // Has to follow the loop, which is what fills `levelNumberText`.
    levelNumberText->setText("LEVEL " + std::to_string(PreferenceManager::CurrentLevel()));
}

void UIManager::CanvasSetter() {
    const SceneTypes type = SceneSystem::instance->sceneType;
    // For any other scene type the three canvases keep the active state they already have.
    if (type != SceneTypes::Logo && type != SceneTypes::Loading && type != SceneTypes::Game) return;
    logoCanvas->SetActive(type == SceneTypes::Logo);
    loadingCanvas->SetActive(type == SceneTypes::Loading);
    inGameCanvas->SetActive(type == SceneTypes::Game);
}

void UIManager::ButtonSetter() {
    // A panel button pressed again before the scene changes (a double tap while the next scene
    // loads) must not act again: each extra next-level press would skip an unplayed level and
    // report one more completion. The three buttons share one flag per screen manager, so the
    // first press of any of them is the only one that acts.
    auto acted = std::make_shared<bool>(false);
    // Wraps an action so that it runs only if the shared flag is still unset. Each listener holds
    // its own copy of the shared pointer, so the flag outlives this method for as long as a
    // listener remains.
    auto once = [acted](auto action) {
        return [acted, action] {
            if (*acted) return;
            *acted = true;
            action();
        };
    };
    // Existing listeners are dropped first, so a press does not also run actions added to the
    // button earlier.
    nexLevelButton->onClick.RemoveAllListeners();
    nexLevelButton->onClick.AddListener(once([] {
        // The next level is stored before the event is raised, so handlers of the event that read
        // the current level already see the new one.
        PreferenceManager::SetCurrentLevel(SceneSystem::NextLevel(PreferenceManager::CurrentLevel()));
        EventManager::SceneEndEvent();
    }));
    restartButton->onClick.RemoveAllListeners();
    restartButton->onClick.AddListener(once([] { SceneSystem::instance->RestartGame(); }));
    loseLevelButton->onClick.RemoveAllListeners();
    // Leaves the stored level alone, unlike the next-level button.
    loseLevelButton->onClick.AddListener(once([] { EventManager::SceneEndEvent(); }));
}

void UIManager::SetEndGameScore(int amount) {
    scoreText->gameObject().SetActive(true);
    // Amounts accumulate: calls with 5 and then 3 show "5" and then "8".
    endGameScore += amount;
    scoreText->setText(std::to_string(endGameScore));
}

void UIManager::WinUI() { ShowEndPanel(*winGameParent); }
void UIManager::LoseUI() { ShowEndPanel(*loseGameParent); }

// Relies on the panel's child order: child 1 carries the image that fades in and child 2 is the
// part that slides.
void UIManager::ShowEndPanel(GameObject& parent) {
    parent.SetActive(true);
    // Lay the panel out now, so the slide starts from where the layout puts it.
    Canvas::LayoutAll();
    Transform& panel = parent.transform().GetChild(2);
    Image& image = *Ref<Image>(parent.transform().GetChild(1).gameObject().GetComponent<Image>());
    // From() makes the given x the start and the laid-out x the end: a panel at 300 starts at 700
    // and slides back to 300.
    Tween::MoveX(panel, panel.position().x + 400.0f, 1.0f).From().SetEase(Ease::OutExpo);
    // The zero-length fade makes the image transparent; the next one waits 1 s, the length of the
    // slide, before bringing it in.
    Tween::Fade(image, 0.0f, 0.0f);
    Tween::Fade(image, 1.0f, 1.0f).SetDelay(1.0f);
}

void UIManager::SliderChange(float sliderValue) {
    Slider* slider = _progressSlider.get();
    // The bar is optional here; without one the event is ignored.
    if (!slider) return;
    slider->setValue(sliderValue);
    // The handle turns by the same small step on each event, so its spin follows how often events
    // arrive, not how far the value moved.
    if (Transform* handle = slider->handle()) handle->Rotate(-handle->forward() * 0.3f);
}

void UIManager::BallAugmentTextSequence(int amount) {
    TextLabel& label = *_ballAugmentText;
    // Only the fades target the label itself; a rise still running from an earlier pop-up
    // targets its transform and runs on.
    if (Tween::IsTweening(label)) {
        // Also drops the earlier pop-up's delayed fade-out, which would otherwise hide the new
        // text too early.
        Tween::Kill(label);
        Tween::Fade(label, 0.0f, 0.0f);
    }
    Transform& t = label.transform();
    // Rises into place: a label at y 500 starts at 300 and ends at 500.
    Tween::MoveY(t, t.position().y - 200.0f, 1.0f).From();
    Tween::Fade(label, 1.0f, 1.0f);
    // Fully visible at 1.0 s, held until 1.21 s and gone at 1.51 s.
    Tween::Fade(label, 0.0f, 0.3f).SetDelay(1.21f);
    label.setText("+" + std::to_string(amount) + " BALLS!");
}

void UIManager::DeactivateInGameProgress() {
    inGameProgressPrent->SetActive(false);
    // The parent is the unnamed "2/1/5/0", so everything grouped with the level number is hidden
    // too.
    levelNumberText->transform().parent()->gameObject().SetActive(false);
}

void UIManager::Audit(std::vector<std::string>& problems) const {
    // Without the canvas there is no root to walk, so this is the only problem reported.
    if (!gameCanvas) {
        problems.push_back("gameCanvas is not set: the screen manager finds no widget");
        return;
    }
    for (const std::string& p : CheckWidgetTree(gameCanvas->transform()))
        problems.push_back("the widget tree under " + gameCanvas->describe() + ": " + p);
}
