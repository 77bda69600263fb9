// The options that both subcommands read, each checked as it is read: the
// amounts, the memory bound, the table file and the table's limits.
#pragma once

#include "command_line.hpp"

#include <morandel/odds/base_unit_choice.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/odds/position_limit.hpp>

#include <optional>
#include <string>
#include <vector>

namespace morandel::cli {

// A table of the stand-in host, by its casino, its name and the currency
// of its chips.
struct HostTable {
    std::string casino;
    std::string table;
    std::string currency;
};

// --balance, --goal or another amount: a number, not negative.
Money non_negative_amount(const CommandLine& line, const std::string& name);

// A list of them: "50,100,200"; at least one.
std::vector<Money> non_negative_amounts(const CommandLine& line, const std::string& name);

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

// All the table's limits the session stops at: the corner-bet limit as
// max_corner_given reads it, and the split's and six-line's of the table of
// --casino and --table, or --split-limit and --six-line-limit (above 0).
TableLimits table_limits_given(const CommandLine& line);

}  // namespace morandel::cli
