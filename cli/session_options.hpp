// The options that both subcommands read, each checked as it is read: the
// amounts, the memory bound, the table file and the corner-bet limit.
#pragma once

#include "command_line.hpp"

#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/exact_odds.hpp>

#include <optional>
#include <string>

namespace morandel::cli {

// --balance, --goal and --max-loss: numbers, none negative.
GivenAmounts amounts_given(const CommandLine& line);

// --max-memory-mib: a whole number of MiB from 1 to 2^30.
ExactOddsLimits limits_given(const CommandLine& line);

// --tables, or the stand-in host's table file.
std::string tables_file(const CommandLine& line);

// The table's corner-bet limit: --max-corner (not negative), or max_bets[3]
// of the table of --casino and --table in the table file; nothing for
// neither; refused for both.
std::optional<Money> max_corner_given(const CommandLine& line);

}  // namespace morandel::cli
