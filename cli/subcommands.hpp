// The subcommands of `morandel`: each parses its command line into its
// configuration, then runs on it, and returns the program's exit status.
#pragma once

#include <string>
#include <vector>

namespace morandel::cli {

inline constexpr int exit_bad_input = 2;
inline constexpr int exit_interrupted = 130;  // Ctrl+C, as a shell reports SIGINT

struct Subcommand {
    const char* name;
    // Its usage after "usage: ", a line each, the later ones indented to
    // its options.
    const char* synopsis;
    int (*run)(const std::vector<std::string>& arguments);
};

int run_odds(const std::vector<std::string>& arguments);
int run_best(const std::vector<std::string>& arguments);
int run_decide(const std::vector<std::string>& arguments);

}  // namespace morandel::cli
