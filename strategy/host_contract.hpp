// What a live session relies on from the host, checked before it is used.
// The session keeps its own account and never reads the table's balance:
// an answer outside the contract would make it state money the table does
// not hold, so such an answer ends the session with an error that names
// the host operation, what was asked and the answer. An error that a host
// operation raises itself passes through unchanged.
#pragma once

#include "host_calls.hpp"

#include <morandel/money.hpp>

#include <utility>
#include <vector>

namespace morandel {

// Refused with ValueError naming `base_unit`: a first stake whose chips
// (the unit amount six times, the six-line amount once) do not make up the
// stake to the cent, so that the table would hold another stake than the
// one the session pays.
void require_bet_laid_exactly(Money base_unit, pyapi::handle given);

// Every Tessivar operation that a session can call, and Live_Graph.LiveGraph
// when `with_chart`, present and callable; else one AttributeError naming
// every one that is not.
void require_host_operations(pyapi::handle module, bool with_chart);

// max_bets(casino, table)[3], the corner-bet limit: the answer must be
// indexable and its element 3 a number, not NaN.
pyapi::object corner_limit(const TableHost& host);

// result_check(casino, table, position): a value equal to a whole number
// from 0 to 36 as the interpreter compares (an int subclass or 17.0 pass).
pyapi::object winning_number(const TableHost& host, long long position);

// get_base_units(casino, table, currency): a non-empty sequence of numbers.
pyapi::object chip_values(const TableHost& host, pyapi::handle currency);

// One chip value of a combination and how many chips of it.
using ChipCount = std::pair<pyapi::object, long long>;

// find_best_combination(casino, table, currency, amount, version), walked
// in its order: a mapping of chip values above 0 to whole counts of 0 or
// more whose chips make up `amount` to the cent.
std::vector<ChipCount> chip_combination(const TableHost& host, pyapi::handle currency,
                                        Money amount, pyapi::handle version);

}  // namespace morandel
