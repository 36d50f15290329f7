// The one definition of a hold that the chain and the hint zones ask.
#include "platform/input/HoldInput.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/input/internal/InputFeed.h"
#include "platform/objects/GameObject.h"
#include "support/ChainFixture.h"

namespace {
using Json = nlohmann::json;

// A canvas (scale 0.5 on the 540 x 960 screen) with a 100 x 100 pixel button in the middle.
std::string ButtonScene() {
    // The size of 200 units at scale 0.5 gives 100 pixels. Centred on the 540 x 960 screen, the
    // button covers x 220 to 320 and y 430 to 530.
    const Json button = {
        {"name", "Button"},
        {"components",
         {{{"type", "UIRect"}, {"anchorMin", {0.5, 0.5}}, {"anchorMax", {0.5, 0.5}}, {"sizeDelta", {200, 200}}},
          {{"type", "Image"}},
          {{"type", "Button"}}}}};
    const Json canvas = {{"name", "Canvas"}, {"components", {{{"type", "Canvas"}}}}, {"children", {button}}};
    return Json{{"objects", {canvas}}}.dump();
}

// What a component sees in its frame call, where the chain and the hint zones ask.
class HoldWatcher : public Component {
public:
    // The answers of the latest frame, overwritten by each Update, so the test must read them
    // before it steps again.
    bool held = false, began = false, ended = false;

protected:
    void Update() override {
        held = HoldInput::IsHeld();
        began = HoldInput::Began();
        ended = HoldInput::Ended();
    }
};

// The first point is the button's centre; the second has y 150, well outside the button's 430 to
// 530.
constexpr glm::vec2 kButton{270, 480}, kOpen{270, 150};

struct Frame {
    // The input fed before the frame runs; None lets a frame pass without any, which shows that an
    // edge lasts one frame.
    enum Act { None, PressButton, PressOpen, MoveOpen, MoveButton, Lift, SpaceDown, SpaceUp } act;
    // What the watcher must have seen once that frame has run.
    bool held, began, ended;
};
struct HoldCase {
    const char* what;
    std::vector<Frame> frames;
};

// The frames of a case build on each other, as a press stays down until its Lift or SpaceUp. Began
// and ended are edges of the combined hold: in the last case Space starts it, the pointer joins
// without a new beginning, and only the later release ends it.
const HoldCase kCases[] = {
    {"a press on the open screen holds until it lifts, wherever it moves",
     {{Frame::PressOpen, true, true, false},
      {Frame::MoveButton, true, false, false},
      {Frame::Lift, false, false, true},
      {Frame::None, false, false, false}}},
    {"a press on a button is the button's, even once it leaves it",
     {{Frame::PressButton, false, false, false},
      {Frame::MoveOpen, false, false, false},
      {Frame::Lift, false, false, false}}},
    {"Space holds as the pointer does",
     {{Frame::SpaceDown, true, true, false}, {Frame::None, true, false, false}, {Frame::SpaceUp, false, false, true}}},
    {"Space holds while the pointer presses a button",
     {{Frame::PressButton, false, false, false},
      {Frame::SpaceDown, true, true, false},
      {Frame::SpaceUp, false, false, true},
      {Frame::Lift, false, false, false}}},
    {"one hold from Space and the pointer together: no edge while either still holds",
     {{Frame::SpaceDown, true, true, false},
      {Frame::PressOpen, true, false, false},
      {Frame::SpaceUp, true, false, false},
      {Frame::Lift, false, false, true}}},
};

void Act(Frame::Act act) {
    switch (act) {
        case Frame::PressButton:
            InputFeed::PointerDown(0, kButton.x, kButton.y);
            break;
        case Frame::PressOpen:
            InputFeed::PointerDown(0, kOpen.x, kOpen.y);
            break;
        case Frame::MoveOpen:
            // A move names no pointer, unlike a press or lift, which are given pointer 0.
            InputFeed::PointerMove(kOpen.x, kOpen.y);
            break;
        case Frame::MoveButton:
            InputFeed::PointerMove(kButton.x, kButton.y);
            break;
        case Frame::Lift:
            // The pointer comes up over the open screen even if the last move left it on the
            // button, so where it lifts does not decide whose press it was.
            InputFeed::PointerUp(0, kOpen.x, kOpen.y);
            break;
        case Frame::SpaceDown:
            InputFeed::KeyDown(KeyCode::Space);
            break;
        case Frame::SpaceUp:
            InputFeed::KeyUp(KeyCode::Space);
            break;
        case Frame::None:
            break;
    }
}
}  // namespace

TEST(HoldInput, APointerHoldThatDidNotBeginOnAControlOrSpaceHolds) {
    for (const HoldCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new fixture for each case, so no key or pointer held in one carries over into the
        // next.
        ChainFixture fixture;
        ASSERT_TRUE(fixture.LoadScene(ButtonScene()));
        HoldWatcher& seen = GameObject::Create("Watcher").AddComponent<HoldWatcher>();
        // The scene and the watcher run for two frames before the first input, so the button is in
        // place when it is pressed.
        fixture.game.Frames(2);
        for (std::size_t i = 0; i < c.frames.size(); ++i) {
            SCOPED_TRACE("frame " + std::to_string(i + 1));
            const Frame& f = c.frames[i];
            // Fed before the step, so the watcher's Update in that same frame already sees the
            // change; the other order would shift every expectation by a frame.
            Act(f.act);
            fixture.game.Frames(1);
            EXPECT_EQ(seen.held, f.held);
            EXPECT_EQ(seen.began, f.began);
            EXPECT_EQ(seen.ended, f.ended);
        }
    }
}
