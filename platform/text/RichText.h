#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

/// A stretch of text with one style.
struct TextRun {
    std::string text;  // UTF-8
    Color color;
    bool bold = false;
    bool italic = false;
};

/// Splits rich text into styled runs. Tags: <color=#RRGGBB>, <color=#RRGGBBAA>,
/// <color=name> (red, green, blue, yellow, orange, white, black, grey, cyan, magenta, purple)
/// and </color>, <b>..</b>, <i>..</i>; tags nest. Anything else in angle brackets, and an
/// unmatched closing tag, is shown as it stands. `base` is the colour outside any <color>.
std::vector<TextRun> ParseRichText(std::string_view text, const Color& base, bool boldBase = false);
/// The text without its tags, as it would be shown.
std::string StripRichText(std::string_view text);
/// A colour name or #RRGGBB[AA]; false when it is neither.
bool ParseColorName(std::string_view name, Color& out);
