// The program's command line over arbitrary arguments (one per line of the input): it is either
// refused with a message, or every value it took is one the run can use. Nothing may throw.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "app/CommandLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::vector<std::string> args;
    const std::string_view text = Fuzz::Text(data, size);
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        args.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    const CommandLine c = ParseCommandLine(args);
    if (!c.error.empty()) return 0;
    const AppOptions& o = c.options;
    // A frame time the loop can step, and a run that ends.
    if (!(o.frameTime > 0 && o.frameTime <= 1)) __builtin_trap();
    if (o.frameTime < 1e-4 && !o.frameLimit) __builtin_trap();
    if (o.frameLimit && *o.frameLimit < 0) __builtin_trap();
    if (o.timeLimit && !(*o.timeLimit >= 0 && std::isfinite(*o.timeLimit))) __builtin_trap();
    if (o.level && *o.level < 1) __builtin_trap();
    if (o.width < 1 || o.height < 1 || o.width > 16384 || o.height > 16384) __builtin_trap();
    if (o.msaa && *o.msaa != 0 && *o.msaa != 2 && *o.msaa != 4 && *o.msaa != 8) __builtin_trap();
    if (c.autoplay && !(c.autoplay->wrongChance >= 0 && c.autoplay->wrongChance <= 1)) __builtin_trap();
    if ((c.autoplayLevels || c.autoplayResult) && !c.autoplay) __builtin_trap();
    if (c.balance && *c.balance < 1) __builtin_trap();
    if (c.levels && !(c.levels->first >= 1 && c.levels->first <= c.levels->second)) __builtin_trap();
    if (c.jobs && *c.jobs < 1) __builtin_trap();
    if (o.watch && c.headless) __builtin_trap();
    return 0;
}
