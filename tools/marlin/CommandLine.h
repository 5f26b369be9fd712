#pragma once
// The marlin command line: subcommands from the command table, `marlin help [SUB]`, the exit
// statuses of ExitStatus.h whatever the parser reports, a suggestion for an unknown
// subcommand, and everything after a script's file handed to the script. Main thread only.

namespace marlin_cli {

class CommandLine {
public:
    // Parses and runs one command; returns the process exit status.
    static int Main(int argc, char** argv);
};

}  // namespace marlin_cli
