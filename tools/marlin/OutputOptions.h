#pragma once
// The output conventions every subcommand shares: -q/--quiet, -v/--verbose and
// --color auto|always|never (auto: colour on a terminal unless NO_COLOR is set and not empty).
// Added to each subcommand by one function, so every command parses them the same way.

#include <string>

#include <CLI/CLI.hpp>

namespace marlin_cli {

enum class Verbosity { Quiet = 0, Normal = 1, Verbose = 2 };

struct OutputOptions {
    bool quiet = false;
    bool verbose = false;
    std::string color = "auto";

    Verbosity Level() const { return quiet ? Verbosity::Quiet : verbose ? Verbosity::Verbose : Verbosity::Normal; }
    // Whether to colour what goes to the file descriptor `fd` (a terminal check for auto).
    bool UseColour(int fd) const;
};

// Adds -q/--quiet, -v/--verbose (exclusive) and --color to `command`, stored in `options`,
// which must outlive the parse.
void AddOutputOptions(CLI::App& command, OutputOptions& options);

// A check for values that must be above zero (frames, seconds, sizes), with a plain message.
CLI::Validator AboveZero();

// NO_COLOR is set to a non-empty value (https://no-color.org).
bool NoColorRequested();

}  // namespace marlin_cli
