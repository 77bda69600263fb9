// The forms `morandel decide` writes its cells in: text and JSON on
// standard output, and the picture of --svg.
#pragma once

#include "decide_options.hpp"

#include <morandel/odds/decision_grid.hpp>
#include <morandel/odds/session_costs.hpp>

#include <string>
#include <vector>

namespace morandel::cli {

// What every form says plainly.
inline constexpr const char* every_choice_loses =
    "The expected result of every choice is a loss: every bet returns 36/37 of its stake on "
    "average.";

// The pairs in the order goal by goal, each goal's max losses in turn.
struct DecidedCells {
    const DecideConfiguration& configuration;
    const std::vector<DecisionPair>& pairs;

    Money goal_of(std::size_t pair) const {
        return configuration.goals[pair / configuration.max_losses.size()];
    }
    Money max_loss_of(std::size_t pair) const {
        return configuration.max_losses[pair % configuration.max_losses.size()];
    }
    SessionCosts costs(const CandidateOdds& cell) const {
        return session_costs(*cell.figures, round2(configuration.initial_balance),
                             configuration.time);
    }
};

void print_decide_text(const DecidedCells& decided);
void print_decide_json(const DecidedCells& decided);
// UsageError when the file cannot be written.
void write_decide_chart(const std::string& file, const DecidedCells& decided);

}  // namespace morandel::cli
