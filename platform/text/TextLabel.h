#pragma once
#include <string>
#include <vector>

#include "platform/render/LiveList.h"
#include "platform/scenes/Reflection.h"
#include "platform/text/RichText.h"
#include "platform/ui/Graphic.h"

enum class TextAlignment { Left, Center, Right };
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<const char*, TextAlignment> names[] = {
        {"Left", TextAlignment::Left}, {"Center", TextAlignment::Center}, {"Right", TextAlignment::Right}};
};

/// A rich-text label (<color=...>, <b>, <i>; see ParseRichText). Under a Canvas it is an
/// interface text laid out in its UIRect, `fontSize` in canvas units; elsewhere it floats in
/// the world at its object's position, `fontSize` in world units of line height, turned to
/// face the camera when `faceCamera` is set. Its alpha (the colour's) is what fades change.
class TextLabel : public Graphic {
public:
    static void Reflect(Fields<TextLabel>& f);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    float fontSize() const { return fontSize_; }
    void setFontSize(float size) { fontSize_ = size; }
    TextAlignment alignment() const { return alignment_; }
    bool bold() const { return bold_; }
    bool richText() const { return richText_; }
    bool faceCamera() const { return faceCamera_; }
    /// Outline width as a fraction of the font size (0 = none), in `outlineColor`.
    float outlineWidth() const { return outlineWidth_; }
    Color outlineColor() const { return outlineColor_; }

    /// The styled runs of the current text, re-parsed only when the text changes.
    const std::vector<TextRun>& runs() const;

    /// Every label on an active object with its component enabled.
    static const std::vector<TextLabel*>& All() { return LiveList<TextLabel>::All(); }

protected:
    template <class T>
    static void ReflectLabel(Fields<T>& f) {
        ReflectGraphic(f);
        f.Field("text", &TextLabel::text_)
            .Field("fontSize", &TextLabel::fontSize_)
            .Field("alignment", &TextLabel::alignment_)
            .Field("bold", &TextLabel::bold_)
            .Field("richText", &TextLabel::richText_)
            .Field("faceCamera", &TextLabel::faceCamera_)
            .Field("outlineWidth", &TextLabel::outlineWidth_)
            .Field("outlineColor", &TextLabel::outlineColor_);
    }
    void OnEnable() override { LiveList<TextLabel>::Add(this); }
    void OnDisable() override { LiveList<TextLabel>::Remove(this); }

private:
    template <class>
    friend class LiveList;
    LivePlace livePlace_;  // its place among the enabled ones
    std::string text_;
    float fontSize_ = 1.0f;
    TextAlignment alignment_ = TextAlignment::Center;
    bool bold_ = false;
    bool richText_ = true;
    bool faceCamera_ = true;
    float outlineWidth_ = 0.0f;
    Color outlineColor_ = Color::Black();
    mutable std::vector<TextRun> runs_;
    mutable std::string parsedText_;
    mutable Color parsedColor_;
    mutable bool parsed_ = false;
};
