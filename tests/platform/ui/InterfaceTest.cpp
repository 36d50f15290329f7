/*
 * Builds small widget trees under one canvas, feeds them scripted pointer input, and reads back
 * positions, clicks and slider values. The engine and the event system keep global state, so the
 * fixture resets both before each test. Pointer changes go in through InputFeed and are followed
 * by an Engine::Step that lets the widgets react, while tests that read positions call
 * Canvas::LayoutAll first. Widget offsets and sizes are in canvas units, but pointer and world
 * positions are in screen pixels with y growing upwards.
 */
#include <gtest/gtest.h>

#include "platform/input/internal/InputFeed.h"
#include "platform/loop/Engine.h"
#include "platform/objects/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/OverlayLayer.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UIRect.h"

namespace {
// A 540 x 960 screen with a canvas made for 1080 x 1920 (scale 0.5).
class Interface : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        EventSystem::Reset();
        // 540/1080 and 960/1920 are both 0.5, so the scale is the same whichever axis the canvas
        // goes by.
        InputFeed::SetScreenSize(540, 960);
        canvas = &GameObject::Create("Canvas").AddComponent<Canvas>();
    }
    void TearDown() override { Engine::Reset(); }

    GameObject& Widget(const char* name, Transform& parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
        GameObject& o = GameObject::Create(name);
        o.transform().SetParent(&parent, false);
        UIRect& r = o.AddComponent<UIRect>();
        // Both anchors on one point make sizeDelta the full size of the widget rather than a
        // margin around a stretched one.
        r.anchorMin = r.anchorMax = anchor;
        r.anchoredPosition = position;
        r.sizeDelta = size;
        o.AddComponent<Image>();
        return o;
    }
    // Press, move and release each get a frame of their own, so a widget sees them one after
    // another. Equal points make a plain click, different ones a drag.
    void Tap(glm::vec2 down, glm::vec2 up) {
        InputFeed::PointerDown(0, down.x, down.y);
        Engine::Step(0.02);
        InputFeed::PointerMove(up.x, up.y);
        Engine::Step(0.02);
        InputFeed::PointerUp(0, up.x, up.y);
        Engine::Step(0.02);
    }
    Canvas* canvas = nullptr;
};
}  // namespace

TEST_F(Interface, AnchorsPlaceWidgetsInScreenPixelsAndOutsideMovesAreKept) {
    EXPECT_FLOAT_EQ(canvas->scaleFactor(), 0.5f);
    // Anchored to the top-right corner, 100 canvas units in from each side.
    GameObject& badge = Widget("Badge", canvas->transform(), {1, 1}, {-100, -100}, {80, 80});
    Canvas::LayoutAll();
    // The offset of 100 canvas units is 50 pixels at scale 0.5.
    EXPECT_NEAR(badge.transform().position().x, 540 - 50, 1e-3f);
    EXPECT_NEAR(badge.transform().position().y, 960 - 50, 1e-3f);

    // A slide tween moves the world position; the next layout keeps it.
    badge.transform().setPosition(badge.transform().position() + glm::vec3(-200, 0, 0));
    Canvas::LayoutAll();
    EXPECT_NEAR(badge.transform().position().x, 540 - 250, 1e-3f);
    // The move of 200 pixels is 400 canvas units, so the layout has taken it into the offset: -100
    // - 400 = -500.
    EXPECT_NEAR(badge.GetComponent<UIRect>()->anchoredPosition.x, -500, 1e-3f);

    // A wider window keeps the corner anchoring.
    InputFeed::SetScreenSize(1080, 960);
    Canvas::LayoutAll();
    // The two axes now ask for different scales (1080/1080 and 960/1920), so the expected place is
    // worked out from the canvas's own factor: 500 units in from the right edge, written as 250 *
    // 2.
    EXPECT_NEAR(badge.transform().position().x, 1080 - 250 * canvas->scaleFactor() * 2, 1e-2f);
    EXPECT_NEAR(badge.transform().position().y, 960 - 100 * canvas->scaleFactor(), 1e-2f);
}

TEST_F(Interface, ClickNeedsPressAndReleaseOnTheSameButtonAndTheTopmostTakesIt) {
    GameObject& under = Widget("Under", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    // Same rectangle as the first widget but later in the tree, which puts it on top.
    GameObject& over = Widget("Over", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {400, 200});
    Button& lower = under.AddComponent<Button>();
    Button& upper = over.AddComponent<Button>();
    int lowerClicks = 0, upperClicks = 0;
    lower.onClick.AddListener([&] { ++lowerClicks; });
    upper.onClick.AddListener([&] { ++upperClicks; });

    InputFeed::PointerDown(0, 270, 480);
    Engine::Step(0.02);
    EXPECT_TRUE(upper.isPressed());
    EXPECT_FALSE(lower.isPressed());
    InputFeed::PointerUp(0, 270, 480);
    Engine::Step(0.02);
    EXPECT_FALSE(upper.isPressed());
    EXPECT_EQ(upperClicks, 1);
    EXPECT_EQ(lowerClicks, 0);

    // At scale 0.5 the button covers x 170..370 and y 430..530, so the press lands on it and the
    // release at (10, 10) does not.
    Tap({270, 480}, {10, 10});  // released off the button
    EXPECT_EQ(upperClicks, 1);

    // An inactive widget no longer blocks the pointer, so the same tap reaches the button below.
    over.SetActive(false);
    Tap({270, 480}, {270, 480});
    EXPECT_EQ(lowerClicks, 1);
}

TEST_F(Interface, AnOverlayEarlierInTheTreeTakesPressesOverLaterWidgets) {
    // A menu placed before the HUD in the tree, its veil over the whole screen, lifted above it.
    GameObject& menu = Widget("Menu", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // The menu's own image fills the screen too; out of the raycast, it leaves the veil as the
    // part that takes presses.
    menu.GetComponent<Image>()->setRaycastTarget(false);
    Button& veil = Widget("Veil", menu.transform(), {0.5f, 0.5f}, {0, 0}, {1080, 1920}).AddComponent<Button>();
    Button& pill = Widget("Pill", canvas->transform(), {0.5f, 1.0f}, {0, -100}, {400, 120}).AddComponent<Button>();
    OverlayLayer& overlay = menu.AddComponent<OverlayLayer>();
    int veilClicks = 0, pillClicks = 0;
    veil.onClick.AddListener([&] { ++veilClicks; });
    pill.onClick.AddListener([&] { ++pillClicks; });
    // The pill's centre: half the width across, and 100 units * 0.5 = 50 pixels below the top edge
    // at 960.
    const glm::vec2 onPill{270, 910};

    Tap(onPill, onPill);
    EXPECT_EQ(veilClicks, 1) << "the lifted veil is over the later pill";
    EXPECT_EQ(pillClicks, 0);
    EXPECT_EQ(EventSystem::Raycast(onPill), &veil.gameObject());

    overlay.setEnabled(false);  // back in its place in the tree: under the pill
    Tap(onPill, onPill);
    EXPECT_EQ(pillClicks, 1);
    EXPECT_EQ(veilClicks, 1);
}

TEST_F(Interface, RunTimeListenersAreRemovedPersistentOnesStay) {
    ClickEvent event;
    std::vector<int> calls;
    event.AddPersistentListener([&] { calls.push_back(1); });
    event.AddListener([&] { calls.push_back(2); });
    event.RemoveAllListeners();
    // Added after the removal, to show that the event still takes new listeners and runs them
    // after the persistent one.
    event.AddListener([&] { calls.push_back(3); });
    event.Invoke();
    EXPECT_EQ(calls, (std::vector<int>{1, 3}));
}

TEST_F(Interface, SliderFollowsTheDragAndMovesItsHandle) {
    GameObject& bar = Widget("Bar", canvas->transform(), {0.5f, 0.5f}, {0, 0}, {800, 60});
    GameObject& handle = Widget("Handle", bar.transform(), {0, 0.5f}, {0, 0}, {60, 60});
    // Presses on the handle should land on the bar, which carries the slider.
    handle.GetComponent<Image>()->setRaycastTarget(false);
    Slider& slider = bar.AddComponent<Slider>();
    slider.setHandle(handle.GetComponent<UIRect>());
    std::vector<float> seen;
    slider.onValueChanged.push_back([&](float v) { seen.push_back(v); });
    // The bar spans x 70..470 on screen (800 canvas units at scale 0.5, centred on 270).
    Tap({170, 480}, {370, 480});
    // The drag ends at (370 - 70) / 400 = 0.75 of the bar; the press at 170 gave 0.25.
    EXPECT_NEAR(slider.value(), 0.75f, 1e-4f);
    // One call for the press and one for the move; the release at the same point changes nothing
    // and adds none.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NEAR(seen[0], 0.25f, 1e-4f);
    Canvas::LayoutAll();
    EXPECT_NEAR(handle.transform().position().x, 370, 1e-2f);

    slider.setValue(7.0f);
    EXPECT_EQ(slider.value(), 1.0f) << "clamped to the range";
    slider.handle()->Rotate({0, 0, -0.3f});
    Canvas::LayoutAll();
    // A turn of -0.3 degrees reads back as 360 - 0.3.
    EXPECT_NEAR(handle.transform().localEulerAngles().z, 359.7f, 1e-3f) << "layout leaves the rotation alone";
}
