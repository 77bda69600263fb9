// The player's whole decision at one table: for each goal and max loss,
// every base unit's session figures and the best base unit among those
// that count, as choose_base_units chooses it. A base unit that the
// admissibility rule counts 0 is still solved for its own cell. The module
// and the command only convert the amounts and present the cells.
#pragma once

#include <morandel/money.hpp>
#include <morandel/odds/base_unit_choice.hpp>

#include <atomic>
#include <functional>
#include <span>
#include <vector>

namespace morandel {

// One goal and max loss: its amounts rounded as the session rounds them,
// and whether each base unit counts by the admissibility rule.
struct DecisionAsked {
    SessionAmounts amounts;
    std::vector<bool> counts;  // in the base units' order
};

// The same for amounts as given (base_unit_choice.hpp: counts_for and
// rounded_amounts).
DecisionAsked decision_asked(const GivenAmounts& amounts, std::span<const Money> base_units);

struct DecisionPair {
    // Every base unit's figures, in order; each with figures unless the work
    // was stopped or a base unit cannot be played.
    std::vector<CandidateOdds> cells;
    std::size_t best = 0;  // among the base units that count; the first when none does
    // The first base unit that cannot be played, and why; then nothing was
    // solved.
    std::optional<std::pair<std::size_t, Unplayable>> unplayable;
    bool stopped = false;
};

// Each pair's cells, all solved in one piece of work side by side, the
// session's figures (SessionDetail) included. `stop`, set from another
// thread, ends the work; `cell_solved`, when given, is called after each
// cell, on the thread that solved it.
std::vector<DecisionPair> decide_base_units(std::span<const DecisionAsked> asked,
                                            std::span<const Money> base_units,
                                            const TableLimits& table, ExactOddsLimits limits,
                                            const std::atomic<bool>* stop,
                                            const std::function<void()>& cell_solved = {});

}  // namespace morandel
