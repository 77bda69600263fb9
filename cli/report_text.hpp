// How the command writes amounts and figures, in its text, its JSON and its
// chart.
#pragma once

#include <morandel/formatted_text.hpp>
#include <morandel/money.hpp>
#include <morandel/odds/exact_odds.hpp>
#include <morandel/outcome.hpp>

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace morandel::cli {

// The shortest text that reads back as the same value; an exponent only
// for the very small and the very large.
std::string amount_text(Money amount);

// The amount as a JSON number: an integer when whole.
nlohmann::json amount_json(Money amount);

// A probability in a table's per-cent column: a figure above 0 that does
// not reach 0.01 % reads "below 0.01 %", never a 0.0000 beside a true 0.
std::string per_cent_cell(double probability);

// An amount in cents as money: "98.6383".
std::string cents_text(double cents, int decimals = 4);

// "328 states (20 highs 1.00 apart, 17 per progression), 3.4 KiB".
std::string chain_size_text(const ChainSize& size);

// The names of the four ends, in the rule's order: "Won, Lost, Table Limit, Tied".
std::string outcome_names_text();

// The key of an end's probability in the --json reports: "goal_probability", ...
const char* probability_key(Outcome outcome);

}  // namespace morandel::cli
