// What a live session relies on from the host, checked before it is used.
// The session keeps its own account (compared with the table's only where
// the host offers table_balance): an answer outside the contract would make
// it state money the table does not hold, so such an answer ends the
// session with an error that names the host operation, what was asked and
// the answer. An error that a host operation raises itself passes through
// unchanged.
#pragma once

#include "host_calls.hpp"

#include <morandel/money.hpp>
#include <morandel/odds/position_limit.hpp>

#include <optional>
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

// A table limit as the host or a caller states it: an int or a float
// (subclasses included), not a truth value and not NaN (which every
// comparison would read as no limit at all).
bool is_table_limit(pyapi::handle value);

// A table's max_bets, as the host answers it or a caller gives it: the
// corner-bet limit (element 3) as it was given, and the limits of the kinds
// of bet that the positions of the bet are held to.
struct MaxBetsLimits {
    pyapi::object corner;
    PositionLimits positions;  // the corner's, and the split's and six-line's where reported
};

// `max_bets` checked: indexable, its element 3 a table limit, and its
// elements 1 (the split's) and 4 (the six-line's) table limits too where
// they are reported (absent, None or 0: not reported, as a host need only
// report the corner's). TypeError "<source> <answer>: its element N, the
// <kind> limit, is not a number ..." otherwise.
MaxBetsLimits checked_max_bets(pyapi::handle max_bets, const char* source);

// max_bets(casino, table), checked (source "Tessivar.max_bets answered").
MaxBetsLimits max_bets_limits(const TableHost& host);

// Its corner-bet limit, max_bets[3]: the live session's table limit.
pyapi::object corner_limit(const TableHost& host);

// Whether the host offers the optional Tessivar.<operation>: an attribute
// that is absent or None is not offered; AttributeError naming it when it
// is there but not callable.
bool offers(const TableHost& host, const char* operation);

// Tessivar.table_balance(casino, table), an operation a host may offer:
// none when it does not (offers). Else the table's account as it stands:
// an int or a finite float.
std::optional<Money> reported_table_balance(const TableHost& host);

// A mapping of a position's kind to the largest chip the table takes there,
// as a host answers it or a caller gives it (`source` begins the message):
// the "split" (each cheval's chip) and the "six_line" are read, a missing
// key or None is no limit there, any other value must be an int or a float
// above 0 (not NaN); other keys are not read. TypeError or ValueError.
PositionLimits checked_position_limits(pyapi::handle answer, const char* source);

// Tessivar.position_limits(casino, table), an operation a host may offer:
// none when it does not (offers); else its answer as
// checked_position_limits reads it.
std::optional<PositionLimits> reported_position_limits(const TableHost& host);

// The exact callables' `position_limits` argument: a mapping read as the
// host's answer is; none for None.
PositionLimits position_stops_given(pyapi::handle position_limits);

// The limits a session at the table stops at: the `position_limits`
// argument when it is not None, else what the host reports, else none.
PositionLimits position_stops_at(const TableHost& host, pyapi::handle position_limits);

// result_check(casino, table, position): a value equal to a whole number
// from 0 to 36 as the interpreter compares (an int subclass or 17.0 pass).
pyapi::object winning_number(const TableHost& host, long long position);

// get_base_units(casino, table, currency): a non-empty sequence of chip
// values, each an int or a float, finite and above 0, that a session plays
// as its base unit (base_unit_playable); any other value refuses the whole
// answer.
pyapi::object chip_values(const TableHost& host, pyapi::handle currency);

// One chip value of a combination and how many chips of it.
using ChipCount = std::pair<pyapi::object, long long>;

// find_best_combination(casino, table, currency, amount, version), walked
// in its order: a mapping of chip values (ints or floats, finite and above
// 0) to whole counts of 0 or more (any type with __index__ but bool) whose
// chips make up `amount` to the cent.
std::vector<ChipCount> chip_combination(const TableHost& host, pyapi::handle currency, Money amount,
                                        pyapi::handle version);

}  // namespace morandel
