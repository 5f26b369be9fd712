/*
 * Gives the commands their shared output flags, the decision whether to colour a stream, and a
 * check for positive numbers.
 */
#include "tools/marlin/OutputOptions.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <exception>
#include <unistd.h>

namespace marlin_cli {

// A NO_COLOR that is set but empty counts as not set.
bool NoColorRequested() {
    const char* value = std::getenv("NO_COLOR");
    return value && *value;
}

bool OutputOptions::UseColour(int fd) const {
    // An explicit choice wins over both NO_COLOR and the terminal test, which count only for
    // "auto".
    if (color == "always") return true;
    if (color == "never") return false;
    return !NoColorRequested() && isatty(fd) == 1;
}

CLI::Validator AboveZero() {
    return CLI::Validator(
        [](std::string& text) -> std::string {
            try {
                size_t used = 0;
                const double value = std::stod(text, &used);
                // An empty result means the text is accepted. Comparing the used length refuses
                // "5s", and text that stod throws on falls through to the message.
                if (used == text.size() && value > 0) return {};
            } catch (const std::exception&) {
            }
            return "must be a number above 0, not '" + text + "'";
        },
        "> 0");
}

// The flags are bound by reference, so options must outlive the parse.
void AddOutputOptions(CLI::App& command, OutputOptions& options) {
    auto* quiet = command.add_flag("-q,--quiet", options.quiet, "Print only warnings and errors");
    command.add_flag("-v,--verbose", options.verbose, "Print more detail")->excludes(quiet);
    command.add_option("--color", options.color, "Colour the output: auto (a terminal without NO_COLOR), always, never")
        ->capture_default_str()
        ->check(CLI::IsMember({"auto", "always", "never"}));
}

}  // namespace marlin_cli
