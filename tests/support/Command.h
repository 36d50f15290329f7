#pragma once
#include <string>

/// What a command run by the shell printed and how it ended.
struct CommandResult {
    int exitCode = -1;   // -1 when it could not be started or did not exit normally
    std::string output;  // its standard output (add 2>&1 to the command for standard error too)
};

/// Runs `command` through /bin/sh and waits for it.
CommandResult RunCommand(const std::string& command);

/// `text` in single quotes for the shell, with any single quote inside escaped.
std::string ShellQuote(const std::string& text);
