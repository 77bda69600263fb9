// `morandel best`: its usage, and its command line read into one
// configuration; every check of a value and every rule of which options go
// together is here.
#pragma once

#include "session_options.hpp"

#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/odds/position_limit.hpp>

#include <optional>
#include <string>
#include <vector>

namespace morandel::cli {

inline constexpr const char* best_synopsis =
    "morandel best --balance I --goal G --max-loss L\n"
    "                     (--candidates B1,B2,... [--max-corner M]\n"
    "                      [--split-limit S] [--six-line-limit X]\n"
    "                      | --casino C --table T --currency X [--tables FILE])\n"
    "                     [--svg FILE] [--max-memory-mib M] [--json]\n";

// The --help text: the synopsis and what the subcommand does.
std::string best_usage();

struct BestConfiguration {
    GivenAmounts amounts;
    ExactOddsLimits limits;
    std::vector<Money> candidates;   // at least one
    std::optional<HostTable> table;  // where the candidates come from, if from a table
    TableLimits table_limits;        // --max-corner or the table's, and the limits it stops at
    std::optional<std::string> svg;  // the chart's file
    bool json = false;
};

// The configuration, or nothing when --help asks for the usage;
// UsageError for the first mistake.
std::optional<BestConfiguration> parse_best(const std::vector<std::string>& arguments);

}  // namespace morandel::cli
