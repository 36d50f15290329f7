#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/AutoplayPolicy.h"
#include "platform/app/AppOptions.h"

/// The options a browser page takes from its address (?level=N&seed=N&autoplay=POLICY&
/// dt=SECONDS&trace=1), read by the command line's parser: the same limits and the same words
/// as --level, --seed, --autoplay and --dt. Where the command line would refuse the run, the
/// page leaves the option out and says why.
struct PageOptions {
    AppOptions options;           // level, seed and frameTime as read
    bool fixedFrameTime = false;  // dt was given
    std::optional<AutoplayPolicy> autoplay;
    bool trace = false;                 // trace, trace=1 or trace=true; trace=0 or false: off
    std::vector<std::string> warnings;  // one per option left out, naming it and why
};

/// Reads the address's query as (name, value) pairs, in order; a later value of a name wins.
PageOptions ParsePageOptions(const std::vector<std::pair<std::string, std::string>>& query);
