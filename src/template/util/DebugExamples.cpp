/*
 * Writes one success line, one error line and four plain log lines through MorvUtility, trying its
 * italic, bold and colour helpers, including two coloured pieces joined together.
 */
#include "util/DebugExamples.h"

#include "platform/scenes/Reflection.h"
#include "util/MorvUtility.h"

BALLCHAIN_COMPONENT(DebugExamples);

void DebugExamples::Start() {
    MorvUtility::LogSuccess(*this, "Examples ran");
    MorvUtility::LogError(*this, MorvUtility::Italic("Morv forever!"));
    MorvUtility::Log(*this, MorvUtility::Color("Forever", "blue") + MorvUtility::Color("Morv!", "orange"));
    MorvUtility::Log(*this, MorvUtility::Bold("Morv!"));
    MorvUtility::Log(*this, MorvUtility::Italic("Morv"));
    MorvUtility::Log(*this, MorvUtility::Color("Morv", "yellow"));
}
