#pragma once
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "autoplay/AutoplayPolicy.h"
#include "platform/app/AppOptions.h"

/// The result of reading the command line.
struct CommandLine {
    AppOptions options;  // what the engine runs on
    bool help = false;
    bool headless = false;                      // --headless: the headless app, no window
    bool validate = false;                      // --validate
    std::optional<std::string> demo;            // --demo [NAME]: empty name = list the demos
    std::optional<AutoplayPolicy> autoplay;     // --autoplay POLICY
    std::optional<int> autoplayLevels;          // --autoplay-levels N
    std::optional<std::string> autoplayResult;  // --autoplay-result FILE
    std::optional<int> balance;                 // --balance N (or A-B: N = B - A + 1)
    int balanceFirstSeed = 1;                   // --balance A-B: A
    std::optional<std::pair<int, int>> levels;  // --levels A-B
    std::optional<std::string> out;             // --out DIR
    std::optional<int> jobs;                    // --jobs J
    std::string error;                          // non-empty when the arguments are refused
};

/// Reads the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string>& args);
/// The --help text.
std::string UsageText();
