// `morandel`: the exact odds of the Morandel system from the command line.
#include "best/best_options.hpp"
#include "command_line.hpp"
#include "decide/decide_options.hpp"
#include "odds/odds_options.hpp"
#include "solve_watch.hpp"
#include "subcommands.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

using namespace morandel::cli;

// Both the dispatch and the usage text read this table, so a new subcommand needs one row here and
// a larger array size.
constexpr std::array<Subcommand, 3> subcommands = {{
    {"odds", odds_synopsis, run_odds},
    {"best", best_synopsis, run_best},
    {"decide", decide_synopsis, run_decide},
}};

// Every subcommand's synopsis, then how to ask for one's own usage.
std::string usage() {
    std::string text;
    for (const Subcommand& subcommand : subcommands) {
        // The padding is as wide as "usage: ", so the synopses line up. Each synopsis ends its own
        // last line.
        text += (text.empty() ? "usage: " : "       ") + std::string(subcommand.synopsis);
    }
    return text + "       morandel COMMAND --help\n";
}

// The pointer leads into the constant table and stays valid for the whole run. An unknown or empty
// name gives null.
const Subcommand* subcommand_named(const std::string& name) {
    for (const Subcommand& subcommand : subcommands) {
        if (name == subcommand.name) {
            return &subcommand;
        }
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    // Skips the program's name and the command: "morandel decide --all" passes on just "--all".
    // With no command the range is empty.
    const std::vector<std::string> arguments(argv + (argc > 1 ? 2 : 1), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (const Subcommand* subcommand = subcommand_named(command)) {
            // Runs inside the try block, so what a subcommand throws becomes a message and an exit
            // code below.
            return subcommand->run(arguments);
        }
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(usage().c_str(), stdout);
            return 0;
        }
        std::fprintf(stderr, "morandel: %s\n%s",
                     command.empty() ? "no command given"
                                     : ("unknown command '" + command + "'").c_str(),
                     usage().c_str());
        return exit_bad_input;
    } catch (const Interrupted&) {
        // An abandoned solve or simulation may still run: leave without
        // waiting for it.
        std::fflush(stdout);
        std::fprintf(stderr, "morandel %s: interrupted\n", command.c_str());
        std::fflush(stderr);
        // _Exit runs no destructors and no exit handlers, which could wait for the running work.
        // It need not flush the streams either, hence the two flushes before it.
        std::_Exit(exit_interrupted);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "morandel %s: %s\n", command.c_str(), error.what());
        return exit_bad_input;
    } catch (const std::exception& error) {
        // Handlers are tried in order, so this general one stands last; placed first, it would
        // take the more specific exceptions derived from it.
        std::fprintf(stderr, "morandel %s: %s\n", command.c_str(), error.what());
        return 1;
    }
}
