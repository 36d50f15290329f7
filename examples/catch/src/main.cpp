// Catch: fruit falls from the trees and a basket dragged along the ground catches it. A small
// game on the ballchain template: its three-scene flow (logo, loading, orchards), the event bus,
// a saved best catch and the hold-to-move input aid. It runs headless (the installed package
// carries no window backend): --seconds T, --seed N, --data-dir DIR, --level N, --input FILE.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "flow/PreferenceManager.h"
#include "platform/app/AppOptions.h"
#include "platform/app/HeadlessApp.h"

int main(int argc, char** argv) {
    PreferenceManager::ConnectStartUp();  // the level number the start-up reads and --level stores
    AppOptions options;
    options.timeLimit = 30.0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            std::fprintf(stderr, "catch: %s needs a value\n", arg.c_str());
            return 2;
        }
        const char* value = argv[++i];
        if (arg == "--seconds") {
            options.timeLimit = std::atof(value);
        } else if (arg == "--seed") {
            options.seed = std::strtoull(value, nullptr, 10);
        } else if (arg == "--data-dir") {
            options.dataDir = value;
        } else if (arg == "--level") {
            options.level = std::atoi(value);
        } else if (arg == "--input") {
            options.inputScript = value;
        } else {
            std::fprintf(stderr, "catch: unknown option %s\n", arg.c_str());
            return 2;
        }
    }
    return RunHeadless(options);
}
