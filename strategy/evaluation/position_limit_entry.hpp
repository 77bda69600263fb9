// The "position_limit" of Morandel_Exact_Outcomes: where a session first
// stakes a chip above the limit of its position, for a caller that knows
// the table's full limits (a host's max_bets need only hold the corner's).
#pragma once

#include "exact_solve.hpp"

#include <morandel/money.hpp>
#include <morandel/odds/position_limit.hpp>
#include <morandel/simulation/simulated_session.hpp>

#include <pyapi/object.hpp>

#include <cstddef>
#include <optional>

namespace morandel {

// The limits in `max_bets` (the table's limits in the host's order) of the
// kinds of bet that the positions of the bet are held to, checked as the
// host's max_bets is (checked_max_bets); none for None.
std::optional<PositionLimits> position_limits_argument(pyapi::handle max_bets);

// None when no stake that the session can play (at `table`'s limits) puts
// a chip above its position's limit, or no session reaches such a stake.
// Else a dict: the first such "stake", the "position" whose chip passes,
// the "chip", its "limit", and the
// "probability" in per cent that a session reaches that stake: the chain
// with that stake as its table limit, solved within `max_memory_bytes`
// (ValueError beyond it).
pyapi::object position_limit_entry(const SessionAmounts& amounts, const TableLimits& table,
                                   const PositionLimits& limits, std::size_t max_memory_bytes,
                                   const ProgressShown& progress);

}  // namespace morandel
