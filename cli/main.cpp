// `morandel`: the exact odds of the Morandel system from the command line.
#include "command_line.hpp"
#include "commands.hpp"
#include "solve_watch.hpp"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace {

const char usage[] =
    "usage: morandel odds --base-unit B --balance I --goal G --max-loss L\n"
    "                     [--max-corner M | --casino C --table T] [options]\n"
    "       morandel best --balance I --goal G --max-loss L\n"
    "                     (--candidates B1,B2,... | --casino C --table T --currency X)\n"
    "                     [--svg FILE] [options]\n"
    "       morandel COMMAND --help\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace morandel::cli;
    // Skips the program's name and the command. With no command the start is argv + 1, which
    // equals the end, so the list is empty and does not begin past it.
    const std::vector<std::string> arguments(argv + (argc > 1 ? 2 : 1), argv + argc);
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "odds") {
            return run_odds(arguments);
        }
        if (command == "best") {
            return run_best(arguments);
        }
        if (command == "--help" || command == "-h" || command == "help") {
            std::fputs(usage, stdout);
            return 0;
        }
        // The temporary string behind c_str() lives until the end of this whole statement, so the
        // message must be built inside the call.
        std::fprintf(stderr, "morandel: %s\n%s",
                     command.empty() ? "no command given"
                                     : ("unknown command '" + command + "'").c_str(),
                     usage);
        return exit_bad_input;
    } catch (const Interrupted&) {
        // An abandoned simulation may still run: leave without waiting for it.
        std::fflush(stdout);
        std::fprintf(stderr, "morandel %s: interrupted\n", command.c_str());
        std::fflush(stderr);
        // _Exit runs no destructors and does not flush the C streams, which is why both are
        // flushed by hand just before.
        std::_Exit(exit_interrupted);
    } catch (const UsageError& error) {
        // This handler has to stand before the one for std::exception, from which UsageError
        // derives; otherwise bad input would end with status 1 instead of 2.
        std::fprintf(stderr, "morandel %s: %s\n", command.c_str(), error.what());
        return exit_bad_input;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "morandel %s: %s\n", command.c_str(), error.what());
        return 1;
    }
}
