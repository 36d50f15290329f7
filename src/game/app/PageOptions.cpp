/*
 * Turns the query pairs of a page address into run options. Trace is read here by ReadSwitch;
 * level, seed, autoplay and dt go through ParseCommandLine, and the field each one sets is copied
 * over. A pair that is refused adds a warning and the loop goes on, so one bad option does not
 * cost the others.
 */
#include "app/PageOptions.h"

#include "app/CommandLine.h"

namespace {
// trace takes no file on the page (it writes /tmp/trace.jsonl there): only on or off.
std::optional<bool> ReadSwitch(const std::string& value) {
    // The match is exact and case-sensitive: an empty value means on, while "True" matches neither
    // list and ends as a warning.
    for (const char* on : {"", "1", "true", "yes", "on"})
        if (value == on) return true;
    for (const char* off : {"0", "false", "no", "off"})
        if (value == off) return false;
    return std::nullopt;
}
}  // namespace

PageOptions ParsePageOptions(const std::vector<std::pair<std::string, std::string>>& query) {
    PageOptions page;
    for (const auto& entry : query) {
        const std::string& name = entry.first;
        const std::string& value = entry.second;
        auto leaveOut = [&](const std::string& why) {
            page.warnings.push_back("ignoring the page option " + name + "=" + value + ": " + why);
        };
        if (name == "trace") {
            if (const std::optional<bool> on = ReadSwitch(value))
                page.trace = *on;
            else
                leaveOut("not 1, true, 0 or false");
            continue;
        }
        if (name != "level" && name != "seed" && name != "autoplay" && name != "dt") {
            leaveOut("the page takes level, seed, autoplay, dt and trace");
            continue;
        }
        // Each pair is parsed alone, so an error concerns this option only. A refused repeat
        // leaves the value an earlier pair set.
        const CommandLine read = ParseCommandLine({"--" + name, value});
        if (!read.error.empty()) {
            leaveOut(read.error);
            continue;
        }
        if (name == "level") page.options.level = read.options.level;
        if (name == "seed") page.options.seed = read.options.seed;
        if (name == "autoplay") page.autoplay = read.autoplay;
        if (name == "dt") {
            page.options.frameTime = read.options.frameTime;
            page.fixedFrameTime = true;
        }
    }
    return page;
}
