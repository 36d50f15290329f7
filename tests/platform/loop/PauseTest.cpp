// The pause with reasons: time stands while any reason holds, whatever the time scale says.
#include "platform/loop/Pause.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/loop/AppEvents.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/objects/GameObject.h"
#include "support/GameHarness.h"

namespace {
// Shows in two ways whether game time passes: by counting physics steps, and by a coroutine that
// sets a flag once its wait in game time is over.
class Stepper : public Component {
public:
    int fixedSteps = 0;
    bool waited = false;
    Routine Wait(float seconds) {
        co_await WaitForSeconds(seconds);
        waited = true;
    }

protected:
    void FixedUpdate() override { ++fixedSteps; }
};

// One action and what should follow from it. The steps of a case run in order on the same game, so
// each starts with the reasons and time scale left by those before it.
struct Step {
    const char* what;
    std::function<void()> act;
    bool runs;  // whether game time passes afterwards
};

struct PauseCase {
    const char* what;
    std::vector<Step> steps;
};

void Menu(bool on) { Pause::Set(PauseReason::Menu, on); }

// Each case ends with time running again. In the hint zone's case, closing the menu is not enough:
// the scale is still 0, and clearing a reason does not write it back to 1.
const std::vector<PauseCase> kCases = {
    {"the menu alone",
     {{"open", [] { Menu(true); }, false},
      {"opened twice", [] { Menu(true); }, false},
      {"closed", [] { Menu(false); }, true},
      {"closed twice", [] { Menu(false); }, true}}},
    {"a time scale write clears no reason",
     {{"open", [] { Menu(true); }, false},
      {"time scale 1 (a hint zone lets go, the social service shows the game)", [] { Time::setTimeScale(1.0f); },
       false},
      {"closed", [] { Menu(false); }, true}}},
    {"a hint zone's freeze outlasts the menu",
     {{"frozen by a zone", [] { Time::setTimeScale(0.0f); }, false},
      {"open", [] { Menu(true); }, false},
      {"closed", [] { Menu(false); }, false},
      {"the zone lets go", [] { Time::setTimeScale(1.0f); }, true}}},
    {"two reasons: the window hides while the menu is open",
     {{"open", [] { Menu(true); }, false},
      {"hidden", [] { AppEvents::Raise(AppEvent::Hidden); }, false},
      {"shown", [] { AppEvents::Raise(AppEvent::Shown); }, false},
      {"closed", [] { Menu(false); }, true}}},
    {"two reasons: the menu closes while the window is minimised",
     {{"minimised", [] { AppEvents::Raise(AppEvent::Minimized); }, false},
      {"open", [] { Menu(true); }, false},
      {"closed", [] { Menu(false); }, false},
      {"focus lost is no visibility change", [] { AppEvents::Raise(AppEvent::FocusLost); }, false},
      {"restored", [] { AppEvents::Raise(AppEvent::Restored); }, true}}},
    {"the browser's reasons",
     {{"context lost", [] { Pause::Set(PauseReason::ContextLost, true); }, false},
      {"not viewable", [] { Pause::Set(PauseReason::NotViewable, true); }, false},
      {"context back", [] { Pause::Set(PauseReason::ContextLost, false); }, false},
      {"viewable", [] { Pause::Set(PauseReason::NotViewable, false); }, true}}},
};
}  // namespace

TEST(Pause, GameTimeStandsWhileAnyReasonHoldsWhateverTheTimeScaleSays) {
    for (const PauseCase& c : kCases) {
        SCOPED_TRACE(c.what);
        GameHarness game;
        Stepper& s = GameObject::Create("S").AddComponent<Stepper>();
        game.Frames(2);
        for (const Step& step : c.steps) {
            SCOPED_TRACE(step.what);
            step.act();
            const double before = Time::time();
            const int steps = s.fixedSteps;
            // The flag stays set once a wait has ended, so without this a later step would pass or
            // fail on an earlier wait.
            s.waited = false;
            s.StartCoroutine(s.Wait(0.1f));
            // The second that follows is ten times this wait, so the wait is sure to end if game
            // time runs at all.
            game.Seconds(1.0);
            EXPECT_EQ(Time::time() > before, step.runs) << "game time";
            EXPECT_EQ(s.fixedSteps > steps, step.runs) << "physics steps";
            EXPECT_EQ(s.waited, step.runs) << "a wait in game time";
            EXPECT_EQ(Time::deltaTime() > 0.0f, step.runs);
            // In a step where time stood, the wait is still pending. Left alone, it could end
            // during a later step and set the flag for it.
            s.StopAllCoroutines();
        }
        // The next case should start from scale 1, whatever this one wrote last.
        Time::setTimeScale(1.0f);
    }
}

TEST(Pause, ReasonsAreKeptApartAndAResetClearsThemAll) {
    GameHarness game;
    Pause::Set(PauseReason::Menu, true);
    Pause::Set(PauseReason::NotViewable, true);
    EXPECT_TRUE(Pause::Has(PauseReason::Menu));
    EXPECT_FALSE(Pause::Has(PauseReason::Hidden));
    // The held reasons are joined by commas; Hidden, which was not set, does not appear.
    EXPECT_STREQ(Pause::Describe(), "menu, not viewable");
    // The pause has a scale of its own beside Time's. That is how a scale set by other code
    // outlasts a pause.
    EXPECT_EQ(Pause::TimeScale(), 0.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the pause writes no time scale";
    Engine::Reset();
    EXPECT_FALSE(Pause::IsPaused()) << "a new run starts unpaused";
    // With no reason held the text is empty, not null: EXPECT_STREQ tells the two apart.
    EXPECT_STREQ(Pause::Describe(), "");
}
