// The game's sound: which effects its events and pieces play, the thinning of repeats, the
// rolling loop, the mute button and its stored choice, and that headless runs open no device.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chain/Balls.h"
#include "endzone/PlinkoStick.h"
#include "flow/EventManager.h"
#include "platform/Log.h"
#include "platform/audio/internal/AudioOutput.h"
#include "platform/files/PlayerPrefs.h"
#include "platform/objects/Transform.h"
#include "platform/scenes/SceneObjects.h"
#include "platform/text/TextLabel.h"
#include "platform/ui/Button.h"
#include "sound/GameSounds.h"
#include "sound/SoundCues.h"
#include "sound/SoundSettings.h"
#include "support/PieceFixture.h"

namespace {
/// Every call the game makes to the audio system.
struct AudioLog {
    std::vector<AudioOutput::Call> calls;
    // The listener captures `this`, so a log has to stay at one address for as long as it lives,
    // and no copy of it would be told of new calls.
    AudioLog() {
        AudioOutput::SetListener([this](const AudioOutput::Call& c) { calls.push_back(c); });
    }
    // An empty listener takes the place of the one holding `this`, so no later audio call writes
    // into a log that is gone.
    ~AudioLog() { AudioOutput::SetListener({}); }
    /// The one-shots played, by clip name.
    std::vector<std::string> Played() const {
        // Order is kept and other kinds of call are skipped, so comparing the result with a list
        // checks which effects played, how often and in what order.
        std::vector<std::string> names;
        for (const auto& c : calls)
            if (c.kind == AudioOutput::Call::Play) names.push_back(c.clip);
        return names;
    }
    int Count(const std::string& clip) const {
        int n = 0;
        // Each call adds the truth of the whole condition, 0 or 1. A Set or Stop for the same clip
        // therefore adds nothing.
        for (const auto& c : calls) n += c.kind == AudioOutput::Call::Play && c.clip == clip;
        return n;
    }
    // Picks one voice out of the log, which is how the roll is told from one-shots. Tests call
    // back() on the result, so they must first make sure that such a call was logged since the
    // last Clear.
    std::vector<AudioOutput::Call> Of(AudioOutput::Call::Kind kind, VoiceId voice) const {
        std::vector<AudioOutput::Call> out;
        for (const auto& c : calls)
            if (c.kind == kind && c.voice == voice) out.push_back(c);
        return out;
    }
    void Clear() { calls.clear(); }
};

glm::vec3 FirstPeg(GameObject& board) {
    std::vector<PlinkoStick*> sticks;
    board.GetComponentsInChildren(sticks);
    // A board without pegs gives the origin rather than a read from an empty list. A ball sent
    // there is not at a peg, so the peg count is what fails.
    return sticks.empty() ? glm::vec3(0.0f) : sticks.front()->transform().position();
}

class Sounds : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(rig.LoadRig());
        // The frames let the level get going, and the log is then emptied so that each test counts
        // only the calls it causes. The roll has already begun by now, which is why its voice is
        // asked from GameSounds and not looked up in the log.
        rig.game.Frames(5);
        log.Clear();
    }
    // Order matters: members are destroyed last to first, so the log stops listening before the
    // rig is torn down.
    PieceFixture rig;
    AudioLog log;
};
}  // namespace

TEST_F(Sounds, EachGameEventPlaysItsEffect) {
    GameObject& ball = *rig.Balls().front();
    struct Case {
        const char* what;
        std::function<void()> raise;
        // Names in the order they must play. An empty list is a check too: the speed event may
        // change the roll, but it must play no one-shot.
        std::vector<std::string> played;
    } cases[] = {
        {"a gate", [] { EventManager::BallAugment(4); }, {"gate"}},
        {"a ball's death", [&] { EventManager::BallDeath(ball); }, {"pop"}},
        {"a ball spent in a peg board's hole", [&] { EventManager::EndGameBallDeath(ball); }, {"hole"}},
        {"the win", [] { EventManager::WinEvent(); }, {"win"}},
        {"the loss", [] { EventManager::LoseEvent(); }, {"lose"}},
        {"the speed changing", [] { EventManager::SpeedChangesEvent(0.5f, 0.5f); }, {}},
    };
    for (const Case& c : cases) {
        log.Clear();
        c.raise();
        // Read straight after the event with no frame in between, so the effect has to be asked
        // for inside the event call itself.
        EXPECT_EQ(log.Played(), c.played) << c.what;
        rig.game.Seconds(0.6);  // past every effect's shortest repeat
    }
}

TEST_F(Sounds, ABurstOfPopsIsThinnedAndQuieted) {
    GameObject& ball = *rig.Balls().front();
    // No frame runs between these events, so by the game's clock all fifty deaths fall at the same
    // moment and only the first may sound.
    for (int i = 0; i < 50; ++i) EventManager::BallDeath(ball);
    EXPECT_EQ(log.Count("pop"), 1) << "fifty at once are one pop";
    // Starts above any gain expected of a pop, so the first pass of the loop always has something
    // to be lower than.
    float lastGain = 2.0f;
    for (int burst = 0; burst < 4; ++burst) {
        rig.game.Frames(3);  // 0.06 s: just past the shortest repeat
        log.Clear();
        EventManager::BallDeath(ball);
        // Has to stop the test on failure: the lines below read the gain from the last logged
        // call, which must exist and be the pop.
        ASSERT_EQ(log.Count("pop"), 1);
        EXPECT_LT(log.calls.back().gain, lastGain) << "each pop of a quick run is quieter";
        lastGain = log.calls.back().gain;
    }
    // Quieting has a floor: after the first pop and four more in quick succession, the level must
    // still be above 0.2.
    EXPECT_GT(lastGain, 0.2f);
    // Two seconds without a pop are enough for the quieting to wear off. The tolerance of 0.05
    // leaves room for a small remainder.
    rig.game.Seconds(2);
    log.Clear();
    EventManager::BallDeath(ball);
    EXPECT_NEAR(log.calls.back().gain, 1.0f, 0.05f) << "a pop after a quiet spell is at full level";
}

TEST_F(Sounds, TheRollFollowsTheChainsSpeedAndStopsWithTheLevel) {
    ASSERT_TRUE(GameSounds::playing);
    // Voice 0 stands for no roll, here and at the end of the test.
    const VoiceId roll = GameSounds::playing->rollVoice();
    ASSERT_NE(roll, 0u) << "the chain rolls from the start, at its least speed";
    // SetUp emptied the log, so a frame must run to record a fresh Set for the roll. Without one,
    // back() below could be called on an empty list.
    rig.game.Frames(1);
    // Copied by value, because the list returned by Of is gone at the end of the statement.
    const AudioOutput::Call slow = log.Of(AudioOutput::Call::Set, roll).back();
    rig.game.Hold();
    rig.game.Seconds(1.0);
    // The last Set after a full second of holding, compared with the one logged before the hold.
    // Only the direction of change is checked, so the roll's gains and pitches can be tuned
    // freely.
    const AudioOutput::Call fast = log.Of(AudioOutput::Call::Set, roll).back();
    EXPECT_GT(fast.pitch, slow.pitch) << "higher as the chain speeds up";
    EXPECT_GT(fast.gain, slow.gain) << "and louder";
    rig.game.Release();
    rig.game.Seconds(2.0);
    EXPECT_LT(log.Of(AudioOutput::Call::Set, roll).back().pitch, fast.pitch) << "lower as it slows";
    EventManager::LoseEvent();
    // Counted over everything since SetUp and before another frame runs: the loss itself must stop
    // the roll, and exactly once.
    EXPECT_EQ(log.Of(AudioOutput::Call::Stop, roll).size(), 1u);
    // A few more frames show that the per-frame work does not start the roll again after the stop.
    rig.game.Frames(3);
    EXPECT_EQ(GameSounds::playing->rollVoice(), 0u) << "no roll once the level is over";
}

TEST_F(Sounds, PegsAndScoreHolesSoundWhenABallTouchesThem) {
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    GameObject& zone = rig.Place("ScoreZone", {-40, -30, 50});
    // Lets the newly placed pieces start before a ball reaches them.
    rig.game.Frames(2);
    const auto balls = rig.Balls();
    // Puts the ball 0.3 above the peg's centre, so that contact comes within the three frames that
    // follow.
    PieceFixture::Teleport(*balls[0], FirstPeg(board) + glm::vec3(0, 0.3f, 0));
    rig.game.Frames(3);
    // At least one and not exactly one, since the ball may touch more than one peg on its way.
    EXPECT_GE(log.Count("peg"), 1);
    // Drops the peg sounds and whatever else the first ball caused, so the exact counts below
    // belong to the second ball.
    log.Clear();
    PieceFixture::Teleport(*balls[1], zone.transform().Find("Hole1")->position());
    rig.game.Frames(3);
    EXPECT_EQ(log.Count("hole"), 1);
    EXPECT_EQ(log.Count("pop"), 1) << "the ball pops in the hole as well";
}

TEST_F(Sounds, TheMuteButtonMutesShowsItAndTheChoiceIsKept) {
    SoundSettings* settings = FindObjectOfType<SoundSettings>();
    ASSERT_NE(settings, nullptr);
    GameObject* menu = rig.Find("GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/Menu");
    GameObject* sound = rig.Find("GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/Menu/Sound");
    GameObject* gear = rig.Find("GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/SettingsButton");
    GameObject* mark = rig.Find("GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/Menu/Sound/MutedMark");
    // Stops here if a path in the canvas has changed, before any of these pointers is used.
    ASSERT_TRUE(menu && sound && gear && mark);
    ASSERT_FALSE(menu->activeSelf());
    // Runs the button's handlers directly, with no pointer press, so the test does not depend on
    // where the button is drawn.
    gear->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(menu->activeSelf()) << "the gear opens the menu";
    // The label's colour while sound is on. Only a difference from it is checked, not a particular
    // muted colour.
    const Color on = sound->GetComponent<TextLabel>()->color();

    sound->GetComponent<Button>()->onClick.Invoke();
    EXPECT_TRUE(Audio::muted());
    EXPECT_TRUE(mark->activeSelf());
    EXPECT_NE(sound->GetComponent<TextLabel>()->color(), on);
    EXPECT_EQ(PlayerPrefs::GetInt(SoundCues::kMutedKey), 1);

    // The next run starts muted, and its button says so.
    PieceFixture next;
    // Carries the first run's stored choice over to the second. It must come after the mute click
    // and before next.LoadRig(), and overwriting lets it replace files that the new directory
    // already holds.
    std::filesystem::copy(rig.game.dataDir(), next.game.dataDir(),
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
    // The mute state is shared by the whole process and is still on from the click above. Unless
    // it is cleared, the check below would pass even if the stored choice were never read.
    Audio::SetMuted(false);
    ASSERT_TRUE(next.LoadRig());
    next.game.Frames(2);
    EXPECT_TRUE(Audio::muted());
    EXPECT_TRUE(next.Find("GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/Menu/Sound/MutedMark")->activeSelf());
    // The same button must also undo a mute that came from storage, and write 0 back over the 1.
    next.Find("GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/Menu/Sound")->GetComponent<Button>()->onClick.Invoke();
    EXPECT_FALSE(Audio::muted());
    EXPECT_EQ(PlayerPrefs::GetInt(SoundCues::kMutedKey), 0);
}

TEST_F(Sounds, AHeadlessRunOpensNoDeviceAndTheGameStillPlays) {
    // No output and no mixer exist, yet the listener still hears the request below. This is what
    // lets the other tests here count sounds without a device.
    EXPECT_FALSE(Audio::hasOutput());
    EXPECT_EQ(AudioOutput::mixer(), nullptr);
    EventManager::BallAugment(2);
    EXPECT_EQ(log.Count("gate"), 1) << "sounds are asked for all the same";
}

TEST(SoundsWithoutTheCanvas, ALevelWithoutGameSoundsStillSoundsItsPieces) {
    PieceFixture rig;
    AudioLog log;
    ASSERT_TRUE(rig.LoadRig());
    // Removes the component that answers game events with effects. The frames after it let the
    // removal take effect before the gate event is raised.
    for (GameSounds* s : FindObjectsOfType<GameSounds>()) Destroy(*s);
    rig.game.Frames(2);
    EventManager::BallAugment(2);
    // Together with the peg count at the end this shows the split: event effects need GameSounds,
    // while a peg's contact sound does not.
    EXPECT_EQ(log.Count("gate"), 0);
    GameObject& board = rig.Place("PegBoard", {40, -30, 50}, {0, 90, 0});
    rig.game.Frames(2);
    PieceFixture::Teleport(*rig.Balls()[0], FirstPeg(board) + glm::vec3(0, 0.3f, 0));
    rig.game.Frames(3);
    EXPECT_GE(log.Count("peg"), 1);
}

TEST(SoundFields, ValuesTheMixerCannotUseAreRefusedByField) {
    struct Case {
        // `fields` is a piece of JSON placed after the component's type, and `message` is text the
        // log must contain: the field's name, or for the unknown cue the value itself. With a
        // minimum pitch of 2 and a maximum of 1, it is the maximum that gets named.
        std::string component, fields, message;
    } cases[] = {
        {"GameSounds", R"("_rollGain": -1)", "_rollGain"},
        {"GameSounds", R"("_rollMinPitch": 0)", "_rollMinPitch"},
        {"GameSounds", R"("_rollMinPitch": 2, "_rollMaxPitch": 1)", "_rollMaxPitch"},
        {"SoundOnContact", R"("_gain": 9)", "_gain"},
        {"SoundOnContact", R"("_cue": "Boom")", "Boom"},
    };
    for (const Case& c : cases) {
        GameHarness game;
        // The first raw string ends inside the type's opening quote, and the last piece closes
        // component, list, object, list and scene. The first case gives a component of {"type":
        // "GameSounds", "_rollGain": -1}.
        game.WriteAsset("scenes/S.json", R"({"name": "S", "objects": [{"name": "O", "components": [{"type": ")" +
                                             c.component + "\", " + c.fields + "}]}]}");
        game.WriteAsset("build.json", R"({"scenes": ["scenes/S.json"]})");
        // Capturing begins before Start, since the refusal is logged while the scene loads.
        LogCapture lines;
        EXPECT_FALSE(game.Start(0)) << c.fields;
        EXPECT_TRUE(lines.Contains(c.message)) << lines.Text();
    }
}

// --mute: the run starts muted whatever the stored choice, with its device put off, and the
// note button opens that device when it turns sound on. A run not started muted opens none.
TEST(MutedStart, TheSoundButtonOpensTheDeviceTheRunPutOff) {
    for (const bool startedMuted : {true, false}) {
        SCOPED_TRACE(startedMuted ? "started muted" : "a plain headless run");
        PieceFixture rig;
        // Counts runs of the opening callback, which holds this variable by reference. Both live
        // within one pass of the loop.
        int opened = 0;
        if (startedMuted)
            AudioOutput::StartMuted([&] {
                ++opened;
                AudioOutput::Attach(SoundBank::kSampleRate);
            });
        // StartMuted has to come first, because the level reads the mute state as it loads and
        // sets the button's mark from it.
        ASSERT_TRUE(rig.LoadRig());  // the stored choice: sound on
        rig.game.Frames(2);
        const std::string menu = "GameCanvas/InGameCanvas/Free/Buttons/SettingsTab/Menu/";
        Button& note = *rig.Find(menu + "Sound")->GetComponent<Button>();
        EXPECT_EQ(Audio::muted(), startedMuted);
        EXPECT_EQ(rig.Find(menu + "Sound/MutedMark")->activeSelf(), startedMuted) << "the button shows it";
        EXPECT_FALSE(Audio::hasOutput());

        // The first click flips whichever state the run began in: a muted start turns sound on and
        // opens the device, while the plain run becomes muted and opens nothing.
        note.onClick.Invoke();
        EXPECT_EQ(Audio::muted(), !startedMuted);
        EXPECT_EQ(opened, startedMuted ? 1 : 0);
        EXPECT_EQ(Audio::hasOutput(), startedMuted);
        if (startedMuted) {
            // Any voice but 0 means that the cue was really given a voice to play on.
            EXPECT_NE(SoundCues::Play(Cue::Gate), 0u) << "and sound plays";
        }
        // Off and on again for the run that started muted, on and off for the plain one. Sound is
        // thus turned on a second time in the first case, and the count must stay at 1.
        note.onClick.Invoke();
        note.onClick.Invoke();
        EXPECT_EQ(opened, startedMuted ? 1 : 0) << "opened once";
        // Output and mute state outlive the rig, so both are put back; the plain pass that follows
        // expects no output and sound on.
        AudioOutput::Detach();
        Audio::SetMuted(false);
    }
}
