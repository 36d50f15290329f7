// ballchain-save: inspect and convert save files. Reads the password from the same setting as
// the game (BALLCHAIN_SAVE_PASSWORD, else the shipped one) and writes only where it is told to.
#include <cstdio>
#include <exception>
#include <map>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/Log.h"

namespace {
// Printed to standard output when help is asked for and to standard error when the command line is
// wrong.
const char* kUsage =
    "usage: ballchain-save COMMAND ...\n"
    "  list [FOLDER]      each file of a data folder (default: the game's): a save with its asset\n"
    "                     and whether it verifies, anything else as what it is\n"
    "  show FILE          the decrypted record, in hex and as the asset's fields\n"
    "  verify FILE        exit 0 when FILE decrypts and verifies, or is one of the game's files that\n"
    "                     are no saves (prefs.json, analytics.jsonl, readme.txt; said which); exit 1\n"
    "                     with the failure for a damaged save, whatever its name; 2 when FILE is missing\n"
    "  encrypt IN OUT     encrypt the plain file IN into OUT\n"
    "  decrypt IN OUT     decrypt IN into OUT, put in place only when IN verifies (OUT is never IN;\n"
    "                     a failure leaves OUT as it was)\n"
    "OUT - is standard output; an OUT that is a link or anything but a regular file is refused.\n"
    "The password is BALLCHAIN_SAVE_PASSWORD when set, else the game's shipped one.\n";

// The limits count the arguments after the command name, both ends included. They are the guard
// for the handlers, which index args directly: Encrypt and Decrypt read args[1] without checking
// the size.
struct Command {
    std::size_t minArgs, maxArgs;
    int (*run)(const std::vector<std::string>&);
};

const std::map<std::string, Command>& Table() {
    static const std::map<std::string, Command> table = {
        {"list", {0, 1, SaveTool::List}},       {"show", {1, 1, SaveTool::Show}},
        {"verify", {1, 1, SaveTool::Verify}},   {"encrypt", {2, 2, SaveTool::Encrypt}},
        {"decrypt", {2, 2, SaveTool::Decrypt}},
    };
    return table;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // The empty test comes first, as args[0] does not exist without arguments. Running the tool
    // bare is an error with exit code 2, while asking for help gives 0.
    if (args.empty() || args[0] == "-h" || args[0] == "--help") {
        std::fputs(kUsage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    auto found = Table().find(args[0]);
    std::vector<std::string> rest(args.begin() + 1, args.end());
    // The end test has to stand first because the other two dereference found. For example,
    // "decrypt a" leaves one argument where two are needed, so it prints the usage and returns 2.
    if (found == Table().end() || rest.size() < found->second.minArgs || rest.size() > found->second.maxArgs) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    Log::SetEcho(false);  // the tool reports for itself; engine log lines would only repeat it
    try {
        return found->second.run(rest);
    } catch (const std::exception& e) {
        // Failures that a command does not handle itself end here with exit code 1. Encrypt
        // depends on this, while Decrypt reports its decryption failures itself, with the input's
        // name.
        std::fprintf(stderr, "ballchain-save: %s\n", e.what());
        return 1;
    }
}
