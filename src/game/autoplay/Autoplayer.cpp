#include "autoplay/Autoplayer.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "chain/GameController.h"
#include "flow/EventManager.h"
#include "flow/PreferenceManager.h"
#include "platform/Log.h"
#include "platform/input/Input.h"
#include "platform/loop/Application.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Pause.h"
#include "platform/loop/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/UIRect.h"
#include "track/CrashObstacle.h"
#include "track/HintZone.h"
#include "track/RootEdgeController.h"
#include "track/StandardObstacle.h"
#include "ui/UIManager.h"

namespace {
// How long a panel button has shown before it is tapped, and how long before a tap that did
// not take (the scene did not change) is tried again; unscaled seconds.
constexpr double kTapDelay = 0.4;
constexpr double kTapRetry = 2.0;
// A ball this close to the rays of a root that is casting was taken by it.
constexpr float kRootReach = 4.0f;

// The causes that took at least one ball.
std::map<std::string, int> Taken(const std::map<std::string, int>& lost) {
    std::map<std::string, int> taken;
    for (const auto& [cause, count] : lost)
        if (count > 0) taken.emplace(cause, count);
    return taken;
}

bool IsWithin(const GameObject& object, const Transform& top) {
    for (const Transform* t = &object.transform(); t; t = t->parent())
        if (t == &top) return true;
    return false;
}

// Whether `point` lies in (or within a ball's size of) a trigger box on `object`; `boxes` is
// room to list them in.
bool InTrigger(const GameObject& object, const glm::vec3& point, std::vector<BoxCollider*>& boxes) {
    boxes.clear();
    object.GetComponents(boxes);
    for (BoxCollider* box : boxes) {
        if (!box->isTrigger()) continue;
        const glm::vec3 local = object.transform().InverseTransformPoint(point) - box->center();
        const glm::vec3 half = box->size() * 0.5f + glm::vec3(0.6f);
        if (std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z) return true;
    }
    return false;
}

// The centre of `button` on the screen, when a tap there reaches it (it is laid out and nothing
// covers it).
bool TapPoint(const Button& button, glm::vec2& at) {
    const UIRect* rect = button.GetComponent<UIRect>();
    if (!rect) return false;
    const glm::vec2 centre = rect->rectMin() + rect->rectSize() * 0.5f;
    at = glm::vec2(button.transform().TransformPoint(glm::vec3(centre, 0.0f)));
    const GameObject* hit = EventSystem::Raycast(at);
    return hit && IsWithin(*hit, button.transform());
}
}  // namespace

Autoplayer::Autoplayer(Settings settings) : settings_(settings), random_(settings.seed) {
    // A ball's death is counted without allocating, up to this many deaths a level.
    dead_.reserve(1024);
    boxes_.reserve(16);
    EventManager::OnSceneStart.Add<&Autoplayer::OnSceneStart>(this);
    EventManager::OnGameOver.Add<&Autoplayer::OnGameOver>(this);
    EventManager::OnWin.Add<&Autoplayer::OnWin>(this);
    EventManager::OnLose.Add<&Autoplayer::OnLose>(this);
    EventManager::OnBallDeath.Add<&Autoplayer::OnBallDeath>(this);
    EventManager::OnBallAugment.Add<&Autoplayer::OnBallAugment>(this);
}

Autoplayer::~Autoplayer() {
    EventManager::OnSceneStart.Remove<&Autoplayer::OnSceneStart>(this);
    EventManager::OnGameOver.Remove<&Autoplayer::OnGameOver>(this);
    EventManager::OnWin.Remove<&Autoplayer::OnWin>(this);
    EventManager::OnLose.Remove<&Autoplayer::OnLose>(this);
    EventManager::OnBallDeath.Remove<&Autoplayer::OnBallDeath>(this);
    EventManager::OnBallAugment.Remove<&Autoplayer::OnBallAugment>(this);
}

void Autoplayer::Decide(double realSeconds, std::vector<Press>& presses) {
    clock_ += realSeconds;
    if (quitAt_ >= 0.0 && clock_ >= quitAt_) Application::Quit();
    // A player cannot touch a game they cannot see (the playable ad's container hides it, or
    // its end card covers it): no press, on the chain or on a panel's button, until it shows.
    if (Pause::Has(PauseReason::NotViewable)) return;

    GameController* chain = GameController::instance.get();
    const bool inPlay = inLevel_ && chain && !chain->inputOpen && !chain->isGameOver;
    const bool want = inPlay && Choose(*chain);
    if (want != held_) {
        if (want) heldAt_ = HoldPoint();
        presses.push_back({want, heldAt_});
        held_ = want;
    }
    if (!inPlay && !held_) PressPanelButton(presses);
}

bool Autoplayer::Choose(GameController& chain) {
    // A hint zone the chain is in decides, whatever the policy: it holds the game until obeyed.
    for (const Ref<HintZone>& zone : zones_)
        if (zone && zone->inside()) return dynamic_cast<HoldToSpeed*>(zone.get()) != nullptr;

    switch (settings_.policy.kind) {
        case AutoplayPolicy::Kind::Hold:
            return true;
        case AutoplayPolicy::Kind::Release:
            return false;
        default:
            break;
    }
    if (!track_.scanned() && !track_.Scan(chain)) return true;
    float tail = 0.0f;
    const glm::vec3 holder = chain.transform().position();
    for (const Ref<GameObject>& ball : chain.activeBalls())
        if (ball) tail = std::max(tail, glm::distance(ball->transform().position(), holder));
    const bool smart = track_.Choose(track_.DistanceOf(chain), chain.speed(), tail);
    if (settings_.policy.kind == AutoplayPolicy::Kind::Smart) return smart;

    if (clock_ >= nextChoice_) {
        wrong_ = std::uniform_real_distribution<double>(0.0, 1.0)(random_) < settings_.policy.wrongChance;
        nextChoice_ = clock_ + kChoicePeriod;
    }
    return wrong_ ? !smart : smart;
}

glm::vec2 Autoplayer::HoldPoint() const {
    // The middle of the screen, unless a button sits there (a hold must not press one).
    const float w = float(Screen::width()), h = float(Screen::height());
    for (const glm::vec2 at : {glm::vec2(w * 0.5f, h * 0.5f), glm::vec2(w * 0.5f, h * 0.65f),
                               glm::vec2(w * 0.5f, h * 0.35f), glm::vec2(w * 0.25f, h * 0.5f)}) {
        const GameObject* hit = EventSystem::Raycast(at);
        if (!hit || !hit->GetComponentInParent<Button>()) return at;
    }
    return {w * 0.5f, h * 0.5f};
}

void Autoplayer::PressPanelButton(std::vector<Press>& presses) {
    UIManager* ui = UIManager::instance.get();
    Button* button = nullptr;
    if (ui)
        for (const Ref<Button>* candidate : {&ui->nexLevelButton, &ui->loseLevelButton})
            if (Button* b = candidate->get(); b && b->gameObject().activeInHierarchy() && b->interactable()) button = b;
    glm::vec2 at;
    if (!button || !TapPoint(*button, at)) {
        buttonSeen_ = -1.0;
        return;
    }
    if (buttonSeen_ < 0.0) buttonSeen_ = clock_;
    if (clock_ - buttonSeen_ < kTapDelay || clock_ - lastTap_ < kTapRetry) return;
    if (!results_.empty()) results_.back().score = ui->endGameScore;
    presses.push_back({true, at});
    presses.push_back({false, at});
    if (lastTap_ < levelStartClock_) {
        ++levelsEnded_;
        if (settings_.levelsToPlay > 0 && levelsEnded_ >= settings_.levelsToPlay)
            quitAt_ = clock_ + kTapDelay;  // the tap's two frames, then the scene end it raises
    }
    lastTap_ = clock_;
}

const char* Autoplayer::CauseOfDeath(const GameObject& ball) const {
    const glm::vec3 at = ball.transform().position();
    const auto active = [](const auto& ref) { return ref && ref->gameObject().activeInHierarchy(); };
    for (const Ref<StandardObstacle>& o : standards_)
        if (active(o) && InTrigger(o->gameObject(), at, boxes_)) return "standard";
    for (const Ref<CrashObstacle>& o : crashes_)
        if (active(o) && InTrigger(o->gameObject(), at, boxes_)) return "crash";
    for (const Ref<RootEdgeController>& r : roots_)
        if (active(r) && r->playerNear() && glm::distance(r->transform().position(), at) < kRootReach) return "root";
    return "other";
}

void Autoplayer::OnSceneStart() {
    // The scene after the last level to play is not played: the run ends as it starts.
    if (quitAt_ >= 0.0) {
        inLevel_ = false;
        return;
    }
    inLevel_ = true;
    dead_.clear();
    levelStart_ = Time::time();
    levelStartClock_ = clock_;
    track_ = TrackLookahead{};
    zones_.clear();
    for (HintZone* zone : FindObjectsOfType<HintZone>()) zones_.emplace_back(zone);
    // The pieces that can take a ball, inactive ones too: a death asks which was active then.
    standards_.clear();
    for (StandardObstacle* o : FindObjectsOfType<StandardObstacle>(true)) standards_.emplace_back(o);
    crashes_.clear();
    for (CrashObstacle* o : FindObjectsOfType<CrashObstacle>(true)) crashes_.emplace_back(o);
    roots_.clear();
    for (RootEdgeController* r : FindObjectsOfType<RootEdgeController>(true)) roots_.emplace_back(r);
    buttonSeen_ = -1.0;
    LevelResult result;
    // Every cause is listed from the start, so that counting a death adds no entry.
    for (const char* cause : {"crash", "standard", "root", "other"}) result.lost[cause] = 0;
    result.level = PreferenceManager::IsPublished() ? PreferenceManager::CurrentLevel() : 0;
    result.scene = Engine::ActiveScene().buildIndex();
    results_.push_back(result);
}

void Autoplayer::OnGameOver() {
    if (results_.empty() || results_.back().reachedEndZone) return;
    results_.back().reachedEndZone = true;
    results_.back().endZoneTime = Time::time() - levelStart_;
    results_.back().endZoneClock = clock_ - levelStartClock_;
}

void Autoplayer::OnWin() { EndLevel(true); }
void Autoplayer::OnLose() { EndLevel(false); }

void Autoplayer::EndLevel(bool won) {
    if (results_.empty() || results_.back().ended) return;
    LevelResult& r = results_.back();
    r.ended = true;
    r.won = won;
    r.duration = Time::time() - levelStart_;
    if (UIManager* ui = UIManager::instance.get()) r.score = ui->endGameScore;
    Log::Info("autoplay (" + settings_.policy.Name() + "): level " + std::to_string(r.level) +
              (won ? " won" : " lost") + " after " + std::to_string(r.duration) + " s");
}

void Autoplayer::OnBallDeath(GameObject& ball) {
    if (results_.empty() || results_.back().reachedEndZone || results_.back().ended) return;
    const std::uint64_t id = ball.instanceId();
    const auto at = std::lower_bound(dead_.begin(), dead_.end(), id);
    if (at != dead_.end() && *at == id) return;
    dead_.insert(at, id);
    ++results_.back().lost[CauseOfDeath(ball)];
}

void Autoplayer::OnBallAugment(int amount) {
    if (!results_.empty()) results_.back().ballsAdded += amount;
}

std::string Autoplayer::ResultsJson() const {
    nlohmann::json levels = nlohmann::json::array();
    for (const LevelResult& r : results_)
        levels.push_back({{"level", r.level},
                          {"scene", r.scene},
                          {"ended", r.ended},
                          {"won", r.won},
                          {"reachedEndZone", r.reachedEndZone},
                          {"endZoneTime", r.endZoneTime},
                          {"endZoneClock", r.endZoneClock},
                          {"duration", r.duration},
                          {"score", r.score},
                          {"ballsAdded", r.ballsAdded},
                          {"lost", Taken(r.lost)}});
    return nlohmann::json{{"policy", settings_.policy.Name()}, {"seed", settings_.seed}, {"levels", levels}}.dump();
}
