// `morandel decide`: its usage, and its command line read into one
// configuration; every check of a value and every rule of which options go
// together is here.
#pragma once

#include "session_options.hpp"

#include <morandel/money.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/odds/position_limit.hpp>
#include <morandel/odds/session_costs.hpp>

#include <optional>
#include <string>
#include <vector>

namespace morandel::cli {

inline constexpr const char* decide_synopsis =
    "morandel decide --casino C --table T --currency X --balance B\n"
    "                       --goals G1,G2,... --max-losses L1,L2,...\n"
    "                       [--base-units B1,B2,...] [--wait W] [--tables FILE]\n"
    "                       [--max-memory-mib M] [--all | --json] [--svg FILE]\n";

// The --help text: the synopsis and what the subcommand does.
std::string decide_usage();

struct DecideConfiguration {
    HostTable table;
    Money initial_balance;
    std::vector<Money> goals;       // at least one
    std::vector<Money> max_losses;  // at least one
    std::vector<Money> base_units;  // --base-units (whole cents above 0), else the table's chips
    TableLimits table_limits;       // the table's, and the position limits it stops at
    TableTime time;                 // --wait, and how the table's history is read
    ExactOddsLimits limits;
    bool all = false;  // every base unit's cell in the text, not only the best
    bool json = false;
    std::optional<std::string> svg;  // the picture's file
};

// The configuration, or nothing when --help asks for the usage;
// UsageError for the first mistake.
std::optional<DecideConfiguration> parse_decide(const std::vector<std::string>& arguments);

}  // namespace morandel::cli
