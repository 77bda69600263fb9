// The front of the exact odds: a session that ends before its first spin,
// else its chain built and solved (chain.hpp).
#include <morandel/odds/exact_odds.hpp>

#include "chain.hpp"
#include "chain_sizing.hpp"
#include "solve_work.hpp"

#include <morandel/settlement.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <optional>

namespace morandel {

namespace {

// How a session ends before its first spin, at its starting balance: the
// goal already reached, the table limit or the loss floor refusing the
// first stake (the table limit only a covered one, if so asked); nothing
// when it plays.
std::optional<Outcome> outcome_at_start(const CentsPlan& plan, TableLimit table_limit) {
    const bool goal_reached = plan.initial_balance >= plan.goal_line;
    const bool below_loss_floor = plan.initial_balance < plan.levels[0].floor;
    const bool over_table_limit = table_limit.first_refused_level == 0 &&
                                  table_limit.names_refused_stop(below_loss_floor);
    if (!goal_reached && !below_loss_floor && !over_table_limit) {
        return std::nullopt;
    }
    return outcome_of(SessionEnd{goal_reached, below_loss_floor, true},
                      [&] { return over_table_limit; });
}

// The chain's size as the budget found it: exactly once the chain was
// explored, else from the amounts (upper bounds).
ChainSize size_found(const odds::ChainBudget& budget) {
    return budget.sized_exactly() ? budget.size() : budget.predicted();
}

}  // namespace

TableLimit table_limit_for(const CentsPlan& plan, Money base_unit,
                           const std::optional<Money>& max_corner) {
    if (!max_corner) {
        return {};
    }
    for (int index = 0; index < CentsPlan::max_levels; ++index) {
        if (corner_share(stake_for_level(index + 1, base_unit)) > *max_corner) {
            return {index};
        }
        if (plan.levels[index].floor == CentsPlan::unplayable) {
            break;  // the session stops at this level whatever comes
        }
    }
    return {};
}

CentsPlan plan_at_table(CentsPlan plan, TableLimit table_limit) {
    if (table_limit.first_refused_level != TableLimit::none) {
        plan.levels[table_limit.first_refused_level].floor = CentsPlan::unplayable;
    }
    return plan;
}

ChainSize size_exact_chain(const CentsPlan& plan, TableLimit table_limit,
                           const ExactOddsLimits& limits) {
    if (outcome_at_start(plan, table_limit)) {
        return {};
    }
    const ChainSize predicted =
        odds::predict_chain(plan, table_limit, limits.session_figures);
    ChainSize size;
    odds::SolveStop never(nullptr);
    const SolveProgress unwatched;
    odds::ChainBudget budget(limits, size, unwatched, never, predicted);
    odds::explore_chain(plan, table_limit, budget, limits.lanes);
    return size_found(budget);
}

double predicted_solve_seconds(const ChainSize& size, int lanes) {
    return odds::work_weights.per_sized_state * 1e-9 * static_cast<double>(size.states) /
           std::max(lanes, 1);
}

double ExactOdds::probability(Outcome outcome) const {
    switch (outcome) {
    case Outcome::won:
        return goal_probability;
    case Outcome::lost:
        return lost_probability;
    case Outcome::table_limit:
        return table_limit_probability;
    case Outcome::tied:
        return tied_probability;
    }
    return 0;
}

double ExactOdds::stop_probability() const {
    return lost_probability + table_limit_probability + tied_probability;
}

double ExactOdds::probability_sum_error() const {
    return std::fabs(goal_probability + stop_probability() - 1);
}

ExactSolution solve_exact_odds(const CentsPlan& plan, const ExactOddsLimits& limits,
                               TableLimit table_limit, const SolveProgress& progress,
                               const std::atomic<bool>* stop) {
    if (const std::optional<Outcome> outcome = outcome_at_start(plan, table_limit)) {
        return {{}, odds::odds_from_start(odds::ended(*outcome), plan.initial_balance,
                                     limits.session_figures ? odds::Answers::session
                                                            : odds::Answers::odds), {}, false};
    }
    const ChainSize predicted =
        odds::predict_chain(plan, table_limit, limits.session_figures);
    ChainSize size;
    odds::SolveStop solve_stop(stop);
    odds::ChainBudget budget(limits, size, progress, solve_stop, predicted);
    std::optional<odds::Chain> chain = odds::build_chain(plan, table_limit, budget, limits.lanes);
    if (!chain) {
        return {size_found(budget), std::nullopt, budget.refusal(), budget.stopped()};
    }
    std::optional<ExactOdds> solved = odds::solve_chain(*chain, limits, progress, solve_stop);
    return {size, solved, {}, !solved};
}

}  // namespace morandel
