#include "tools/marlin/CommandLine.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "platform/engine/NameSuggestion.h"
#include "tools/marlin/CommandTable.h"
#include "tools/marlin/ExitStatus.h"

namespace marlin_cli {

namespace {

// A lone "-" counts as positional, but "--" passes as an option, so code that treats it apart must
// test for it first.
bool IsOptionToken(const std::string& token) { return token.size() > 1 && token[0] == '-'; }

void BuildCommandLine(CLI::App& cli) {
    cli.set_version_flag("--version", std::string("marlin ") + MARLIN_VERSION);
    cli.footer(std::string("Run 'marlin help SUBCOMMAND' or 'marlin SUBCOMMAND --help' for its options.\n\n") +
               EXIT_STATUS_TABLE);
    // The exit statuses close every subcommand's help, after what the command says of its own.
    for (const CommandEntry& entry : CommandTable()) {
        CLI::App* command = entry.add(cli);
        // Read before the next call replaces it: the footer set by the command's own registration
        // is kept as part of the new one.
        const std::string own = command->get_footer();
        command->footer(std::string(EXIT_STATUS_TABLE) + (own.empty() ? "" : "\n" + own));
    }
}

int UnknownCommand(const std::string& name) {
    const std::string message =
        "marlin: unknown subcommand '" + name + "'." + engine::NameSuggestion::Phrase(NearestCommand(name));
    std::fprintf(stderr, "%s\nRun 'marlin help' for the list of subcommands.\n", message.c_str());
    return EXIT_USAGE;
}

// Takes every token after the command's first positional argument (its file) off the command
// line, for the command itself: "-x" after a script's file reaches the script.
void TakeArgumentsAfterFile(CLI::App& command, std::vector<std::string>& args, size_t first) {
    // The list outlives the call, so it is emptied even when no file turns up.
    ArgumentsAfterFile().clear();
    for (size_t i = first; i < args.size(); ++i) {
        const std::string& token = args[i];
        if (token == "--") {
            // Everything after "--" is positional: the file, then the file's arguments.
            if (i + 1 < args.size()) {
                ArgumentsAfterFile().assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 2, args.end());
                args.resize(i + 2);
            }
            return;
        }
        if (!IsOptionToken(token)) {
            // Copied before the resize drops them. From "script a.lua -x 1" the list gets "-x" and
            // "1", and args keeps "script" and "a.lua".
            ArgumentsAfterFile().assign(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, args.end());
            args.resize(i + 1);
            return;
        }
        if (token.find('=') != std::string::npos) continue;
        const CLI::Option* option = command.get_option_no_throw(token);
        // An option that needs a value has it in the next token, which must not be taken for the
        // file. Flags need none, and "--name=value" was passed over above.
        if (option && option->get_items_expected_min() > 0) ++i;  // its value
    }
}

// " Did you mean '--x'?" for each unexpected long option of `command` that is near one it has
// (one-letter options are too short for a guess to mean anything).
std::string OptionSuggestions(const CLI::App& command) {
    std::vector<std::string> known;
    for (const CLI::Option* option : command.get_options())
        for (const std::string& name : option->get_lnames()) known.push_back("--" + name);
    std::string hints;
    for (const std::string& token : command.remaining()) {
        if (!token.starts_with("--")) continue;
        const std::string name = token.substr(0, token.find('='));
        hints += engine::NameSuggestion::Phrase(engine::NameSuggestion::Nearest(name, known));
    }
    return hints;
}

int Parse(CLI::App& cli, std::vector<std::string> args) {
    // CLI11 takes the arguments in reverse order.
    std::reverse(args.begin(), args.end());
    try {
        cli.parse(args);
    } catch (const CLI::RuntimeError& e) {
        return e.get_exit_code();
    } catch (const CLI::Success& e) {
        return cli.exit(e);  // --help, --version
    } catch (const CLI::ParseError& e) {
        std::string where = "marlin";
        const CLI::App* command = &cli;
        for (const CLI::App* sub : cli.get_subcommands()) {
            where += std::string(" ") + sub->get_name();
            command = sub;
        }
        const std::string hint = dynamic_cast<const CLI::ExtrasError*>(&e) ? OptionSuggestions(*command) : "";
        std::fprintf(stderr, "%s: %s%s%s\nRun '%s --help' for usage.\n", where.c_str(), e.what(),
                     hint.empty() ? "" : ".", hint.c_str(), where.c_str());
        return EXIT_USAGE;
    }
    return EXIT_SUCCESS_STATUS;
}

}  // namespace

int CommandLine::Main(int argc, char** argv) {
    CLI::App cli{"marlin: the Marlin client framework, headless: run a game package, run scripts, publish content",
                 "marlin"};
    BuildCommandLine(cli);
    std::vector<std::string> args(argv + 1, argv + argc);

    if (args.empty()) {
        std::cout << cli.help();
        return EXIT_SUCCESS_STATUS;
    }
    if (args[0] == "help") {
        if (args.size() == 1) {
            std::cout << cli.help();
            return EXIT_SUCCESS_STATUS;
        }
        if (args.size() > 2) {
            std::fprintf(stderr, "marlin help: one subcommand at most\n");
            return EXIT_USAGE;
        }
        if (!FindCommand(args[1])) return UnknownCommand(args[1]);
        return Parse(cli, {args[1], "--help"});  // the same text as "marlin SUB --help"
    }
    if (!IsOptionToken(args[0])) {
        const CommandEntry* entry = FindCommand(args[0]);
        if (!entry) return UnknownCommand(args[0]);
        // Needs the registered subcommand, since its options tell which tokens are values.
        if (entry->restBelongsToFile) TakeArgumentsAfterFile(*cli.get_subcommand(args[0]), args, 1);
    }
    return Parse(cli, std::move(args));
}

}  // namespace marlin_cli
