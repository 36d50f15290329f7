#pragma once
#include "platform/objects/Component.h"
#include "platform/render/LiveList.h"
#include "platform/scenes/Reflection.h"

/// How a canvas scales its reference resolution to the screen.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };
template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::pair<const char*, ScreenMatchMode> names[] = {
        {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
        {"Expand", ScreenMatchMode::Expand},
        {"Shrink", ScreenMatchMode::Shrink}};
};

/// The root of a screen-space interface. Its children are laid out in canvas units, scaled to
/// the screen from `referenceResolution`: with `MatchWidthOrHeight` the scale blends between
/// matching the width (0) and the height (1) by `matchWidthOrHeight`; `Expand` keeps the whole
/// reference rectangle on screen (the canvas grows along the screen's longer side), `Shrink`
/// fills the screen with it (the canvas is cropped along one side). The canvas places its own object at the screen
/// centre with that scale, so world positions of interface objects are screen pixels.
/// Widgets are drawn in tree order (later siblings on top); canvases by `sortingOrder`.
class Canvas final : public Component {
public:
    static void Reflect(Fields<Canvas>& f);

    /// Screen pixels per canvas unit for the current screen size.
    float scaleFactor() const;
    /// The canvas's size in canvas units.
    glm::vec2 size() const;
    int sortingOrder() const { return sortingOrder_; }

    /// Places the canvas on the screen and lays out every active object under it.
    void Layout();
    /// Lays out every enabled canvas (the renderer and the event system call it).
    static void LayoutAll();

    /// Every enabled canvas on an active object, in creation order.
    static const std::vector<Canvas*>& All() { return LiveList<Canvas>::All(); }

    /// What a canvas runs in its frame call: the interface's pointer handling, which the event
    /// system installs (it runs once per frame, however many canvases call it).
    using FrameHook = void (*)();
    static void SetFrameHook(FrameHook hook) { frameHook_ = hook; }

protected:
    void OnEnable() override;
    void OnDisable() override { LiveList<Canvas>::Remove(this); }
    void Update() override;

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    static inline FrameHook frameHook_ = nullptr;
    glm::vec2 referenceResolution_{1080.0f, 1920.0f};
    ScreenMatchMode screenMatchMode_ = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight_ = 0.5f;
    int sortingOrder_ = 0;
};
