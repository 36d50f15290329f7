/*
 * Keeps the styled runs of a label cached beside the text and opaque colour they came from.
 * Setting the text only stores it; parsing waits for runs().
 */
#include "platform/text/TextLabel.h"

void TextLabel::Reflect(Fields<TextLabel>& f) { ReflectLabel(f); }
BALLCHAIN_COMPONENT(TextLabel);

void TextLabel::setText(std::string text) { text_ = std::move(text); }

const std::vector<TextRun>& TextLabel::runs() const {
    // Colour without alpha: fades change alpha every frame and must not re-parse.
    const Color opaque(color_.r, color_.g, color_.b, 1.0f);
    if (!parsed_ || parsedText_ != text_ || !(parsedColor_ == opaque)) {
        if (richText_) {
            runs_ = ParseRichText(text_, opaque, bold_);
        } else {
            // Plain text makes exactly one run, even when empty.
            runs_.assign(1, TextRun{text_, opaque, bold_, false});
        }
        parsedText_ = text_;
        parsedColor_ = opaque;
        parsed_ = true;
    }
    return runs_;
}
