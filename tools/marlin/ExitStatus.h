#pragma once
// The exit statuses every marlin subcommand keeps, and the table printed under each --help.

namespace marlin_cli {

enum ExitStatus : int {
    EXIT_SUCCESS_STATUS = 0,  // the job was done
    EXIT_JOB_FAILED = 1,      // script error, --fail-on-error, publish errors
    EXIT_USAGE = 2,           // unknown subcommand or option, bad value, missing file
    EXIT_TIMED_OUT = 3,       // --timeout reached
};

inline constexpr const char* EXIT_STATUS_TABLE =
    "Exit status:\n"
    "  0  success\n"
    "  1  the job failed (script error, --fail-on-error, publish errors)\n"
    "  2  usage: unknown subcommand or option, bad value, missing file\n"
    "  3  time-out (--timeout)";

}  // namespace marlin_cli
