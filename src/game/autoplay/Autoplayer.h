#pragma once
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "autoplay/AutoplayPolicy.h"
#include "autoplay/TrackLookahead.h"
#include "platform/app/InputDriver.h"
#include "track/HintZone.h"

class GameController;
class GameObject;
class Button;
class BoxCollider;
class CrashObstacle;
class RootEdgeController;
class StandardObstacle;

/// How one level went for the autoplayer.
struct LevelResult {
    int level = 0;  // the stored level number
    int scene = 0;  // its build index
    bool ended = false;
    bool won = false;
    bool reachedEndZone = false;
    double endZoneTime = 0.0;   // game seconds from the level's start to the end zone
    double endZoneClock = 0.0;  // the same in unscaled seconds: more when the game stood still
    double duration = 0.0;      // game seconds from the level's start to its win or loss
    int score = 0;              // the end score shown
    int ballsAdded = 0;         // by gates
    /// Balls lost before the end zone, by what took them: "crash", "standard", "root", "other"
    /// (each listed, 0 when it took none; the JSON results list those that took some).
    std::map<std::string, int> lost;
};

/// Plays the game through the pointer, as a player would: holds and releases the screen as its
/// policy says, does what every hint zone asks (so no run stands still), and once a level has
/// ended taps the panel's button where it shows on the screen. Choices are timed on unscaled
/// time: a hint zone that stops the game does not stop the player.
class Autoplayer final : public InputDriver {
public:
    struct Settings {
        AutoplayPolicy policy;
        std::uint64_t seed = 0;  // noisy: the wrong choices' draws (the game's own draws are untouched)
        int levelsToPlay = 0;    // quit once this many levels have ended and their button is tapped; 0: play on
    };
    explicit Autoplayer(Settings settings);
    ~Autoplayer() override;
    Autoplayer(const Autoplayer&) = delete;
    Autoplayer& operator=(const Autoplayer&) = delete;

    void Decide(double realSeconds, std::vector<Press>& presses) override;

    const std::vector<LevelResult>& results() const { return results_; }
    /// The results as JSON: {"policy": ..., "seed": ..., "levels": [{...}, ...]}.
    std::string ResultsJson() const;
    bool holding() const { return held_; }

    /// Noisy: how long one choice stands, in unscaled seconds.
    static constexpr double kChoicePeriod = 0.5;

private:
    bool Choose(GameController& chain);
    void PressPanelButton(std::vector<Press>& presses);
    glm::vec2 HoldPoint() const;
    const char* CauseOfDeath(const GameObject& ball) const;

    void OnSceneStart();
    void OnGameOver();
    void OnWin();
    void OnLose();
    void OnBallDeath(GameObject& ball);
    void OnBallAugment(int amount);
    void EndLevel(bool won);

    Settings settings_;
    std::mt19937_64 random_;
    double clock_ = 0.0;  // unscaled seconds since the run began
    bool held_ = false;
    glm::vec2 heldAt_{0.0f};

    // The level in play.
    bool inLevel_ = false;
    double levelStart_ = 0.0;  // game time
    double levelStartClock_ = 0.0;
    TrackLookahead track_;
    std::vector<Ref<HintZone>> zones_;
    // The pieces a ball's death is put down to, read when the level starts.
    std::vector<Ref<StandardObstacle>> standards_;
    std::vector<Ref<CrashObstacle>> crashes_;
    std::vector<Ref<RootEdgeController>> roots_;
    mutable std::vector<BoxCollider*> boxes_;  // room to list a piece's trigger boxes
    std::vector<std::uint64_t> dead_;          // sorted; a released ball can be reported again; it counts once
    double nextChoice_ = 0.0;
    bool wrong_ = false;

    // The panel at a level's end.
    double buttonSeen_ = -1.0;
    double lastTap_ = -1e9;
    int levelsEnded_ = 0;
    double quitAt_ = -1.0;

    std::vector<LevelResult> results_;
};
