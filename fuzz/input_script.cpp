// The --input script parser over arbitrary text: a script is either taken or refused with the
// line and the reason. A taken script holds finite times of 0 or more and finite positions; one
// without frame lines is in time order, one with them plays in file order and its frames last
// 0 to 3600 s.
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
    const bool fileOrder = script.HasFrames();
    double previous = 0.0;
    for (const InputScript::Step& step : script.steps()) {
        if (!std::isfinite(step.at) || step.at < 0 || !std::isfinite(step.x) || !std::isfinite(step.y))
            __builtin_trap();
        if (!fileOrder && step.at < previous) __builtin_trap();
        if (step.kind == InputScript::Step::Frame && !(step.dt >= 0 && step.dt <= 3600)) __builtin_trap();
        previous = step.at;
    }
    return 0;
}
