#include "platform/web/WebVibration.h"

#include <emscripten.h>

#include "platform/haptics/internal/VibrationMotor.h"

namespace {
// A browser without the call (or one that refuses it before the first touch) just stays still.
// (JavaScript: the C++ formatter would split its comparisons.)
// clang-format off
EM_JS(void, ballchain_vibrate, (int ms), {
    if (typeof navigator !== "undefined" && typeof navigator.vibrate === "function") {
        try {
            navigator.vibrate(ms);
        } catch (e) {
        }
    }
});
// clang-format on
}  // namespace

void WebVibration::Attach() {
    VibrationMotor::Attach([](float seconds, float) { ballchain_vibrate(static_cast<int>(seconds * 1000.0f + 0.5f)); });
}
