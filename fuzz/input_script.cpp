// The --input script parser over arbitrary text: a script is either taken, with its steps in
// time order at finite times of 0 or more, or refused with the line and the reason.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzScratch.h"
#include "platform/app/InputScript.h"
#include "platform/input/internal/InputFeed.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        InputFeed::SetScreenSize(540, 960);
        return true;
    }();
    (void)ready;
    InputScript script;
    std::string error;
    if (!script.Parse(std::string(Fuzz::Text(data, size)), error)) {
        if (error.rfind("line ", 0) != 0) __builtin_trap();
        return 0;
    }
    double previous = 0.0;
    for (const InputScript::Step& step : script.steps()) {
        if (!std::isfinite(step.at) || step.at < previous || !std::isfinite(step.x) || !std::isfinite(step.y))
            __builtin_trap();
        previous = step.at;
    }
    return 0;
}
