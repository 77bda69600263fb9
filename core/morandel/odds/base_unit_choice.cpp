/*
 * Turns each list of candidate base units into cells, one per candidate that counts, solves the
 * cells exactly or by simulation, and ranks each list by its chances of the goal. Both the single
 * choice and the table of choices run through choices_of, which plans every cell before solving
 * the first and ranks only when nothing was stopped. A cell carries the indexes of its choice and
 * candidate, so its figures land in their own slot whatever the order or thread of the work.
 */
#include <morandel/odds/base_unit_choice.hpp>

#include <morandel/best_choice.hpp>
#include <morandel/odds/side_by_side.hpp>

#include <algorithm>
#include <chrono>
#include <functional>
#include <utility>

namespace morandel {

namespace {

double goal_error(const CandidateOdds& candidate) {
    return candidate.figures ? candidate.figures->goal_standard_error() : 0.0;
}

bool simulated(const CandidateOdds& candidate) {
    return candidate.figures && !candidate.figures->is_exact();
}

// The best, how many share its chance, and the simulated ones near it.
void rank(BaseUnitChoice& choice) {
    std::vector<CandidateOdds>& candidates = choice.candidates;
    const auto chance = [](const CandidateOdds& candidate) { return candidate.goal_probability(); };
    // Among the candidates that count: one that does not is never the
    // best, even when every other one is at 0; the first when none counts.
    choice.best = first_of_best(candidates, [&](const CandidateOdds& candidate) {
        // A score of -1 lies below every probability: with one candidate that does not count
        // followed by two at 0, the scores -1, 0, 0 give index 1.
        return candidate.figures ? chance(candidate) : -1.0;
    });
    const CandidateOdds& best = candidates[choice.best];
    // Equality is exact, on the doubles. When the best stands at 0, candidates that do not count
    // also read 0 and are included in the number.
    choice.sharing_best = static_cast<std::size_t>(
        std::count_if(candidates.begin(), candidates.end(), [&](const CandidateOdds& candidate) {
            return chance(candidate) == chance(best);
        }));
    for (CandidateOdds& candidate : candidates) {
        // With the best at 0.500 (error 0.003) and a candidate's error at 0.004, the margin is 2 *
        // 0.005 = 0.010: a chance of 0.492 is marked, one of 0.488 is not.
        candidate.near_best =
            &candidate != &best && simulated(candidate) &&
            near_best(chance(best), goal_error(best), chance(candidate), goal_error(candidate));
    }
}

// One candidate of one choice to solve.
struct Cell {
    CentsPlan plan;
    TableLimit table_limit;
    std::size_t choice;
    std::size_t candidate;
};

// The watch of a cell's work, asked on the thread that does it.
using CellWatch = std::function<FiguresWatch(const Cell& cell)>;

// How the cells are solved: one at a time in order (as a watch follows
// them), or side by side (side_by_side.hpp).
enum class CellOrder { in_order, side_by_side };

std::vector<BaseUnitChoice> choices_of(std::span<const ChoiceAsked> asked, const TableLimits& table,
                                       const ExactOddsLimits& limits, const std::atomic<bool>* stop,
                                       CellOrder order, const CellWatch& watch,
                                       const std::function<void()>& cell_solved) {
    std::vector<BaseUnitChoice> choices(asked.size());
    std::vector<Cell> cells;
    bool playable = true;
    for (std::size_t choice = 0; choice < asked.size() && playable; ++choice) {
        const ChoiceAsked& session = asked[choice];
        // Every candidate gets a slot, counting or not, so indexes match the caller's list. Later
        // steps never resize these vectors, which keeps references into them valid while cells are
        // solved.
        choices[choice].candidates.resize(session.candidates.size());
        for (std::size_t index = 0; index < session.candidates.size(); ++index) {
            if (!session.candidates[index]) {
                continue;
            }
            const Money base_unit = *session.candidates[index];
            const SessionAmounts& amounts = session.amounts;
            const auto plan =
                playable_plan({base_unit, amounts.initial_balance, amounts.goal, amounts.max_loss});
            if (const auto* unplayable = std::get_if<Unplayable>(&plan)) {
                // Only this choice records the reason; later choices keep empty candidate lists,
                // so a caller with several choices has to look through them for the unplayable
                // one.
                choices[choice].unplayable = {index, *unplayable};
                playable = false;
                break;
            }
            const CentsPlan& cents = std::get<CentsPlan>(plan);
            cells.push_back({cents, table_limit_at(cents, base_unit, table), choice, index});
        }
    }
    if (!playable) {
        return choices;
    }
    // False once the cell's work was stopped.
    const auto solve = [&](std::size_t index, const ExactOddsLimits& lanes) {
        const auto start = std::chrono::steady_clock::now();
        const Cell& cell = cells[index];
        // No two cells name the same slot, so lanes write their results without a lock.
        CandidateOdds& candidate = choices[cell.choice].candidates[cell.candidate];
        candidate.figures = exact_or_simulated(cell.plan, lanes, cell.table_limit, stop,
                                               watch ? watch(cell) : FiguresWatch{});
        candidate.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        // Also called for a cell whose work was stopped, before the false return tells the caller
        // of solve to go no further.
        if (cell_solved) {
            cell_solved();
        }
        return !candidate.figures->stopped;
    };
    if (order == CellOrder::in_order) {
        for (std::size_t index = 0; index < cells.size(); ++index) {
            if (!solve(index, limits)) {
                break;
            }
        }
    } else {
        // Each chain is sized as for a single lane, while the work itself is handed the caller's
        // own limits.
        ExactOddsLimits one_lane = limits;
        one_lane.lanes = 1;
        work_side_by_side(
            cells.size(),
            [&](std::size_t index) {
                return size_exact_chain(cells[index].plan, cells[index].table_limit, one_lane);
            },
            limits, stop, solve);
    }
    // One cell left without figures, or a flag raised after the last cell finished, marks every
    // choice as stopped, since the cells form one piece of work. Testing for missing figures first
    // keeps the dereference valid.
    bool stopped = stop != nullptr && stop->load();
    for (const Cell& cell : cells) {
        const CandidateOdds& candidate = choices[cell.choice].candidates[cell.candidate];
        stopped = stopped || !candidate.figures || candidate.figures->stopped;
    }
    for (BaseUnitChoice& choice : choices) {
        choice.stopped = stopped;
        // rank takes a reference to the best candidate, so an empty list must not reach it.
        if (!stopped && !choice.candidates.empty()) {
            rank(choice);
        }
    }
    return choices;
}

}  // namespace

// The base unit passes through unrounded; only the other three amounts go through round2.
SessionAmounts rounded_amounts(const GivenAmounts& amounts, Money base_unit) {
    return {base_unit, round2(amounts.initial_balance), round2(amounts.goal),
            round2(amounts.max_loss)};
}

BaseUnitChoice choose_base_unit(const SessionAmounts& amounts,
                                std::span<const std::optional<Money>> candidates,
                                const TableLimits& table, const ExactOddsLimits& limits,
                                const std::atomic<bool>* stop, const CandidateWatch& watch) {
    const ChoiceAsked asked{amounts, {candidates.begin(), candidates.end()}};
    CellWatch cell_watch;
    if (watch) {
        // The choice index is dropped because there is only one choice. Holding `watch` by
        // reference is enough, as choices_of finishes its work before this function returns.
        cell_watch = [&watch](const Cell& cell) { return watch(cell.candidate); };
    }
    return std::move(
        choices_of({&asked, 1}, table, limits, stop, CellOrder::in_order, cell_watch, {}).front());
}

std::vector<BaseUnitChoice> choose_base_units(std::span<const ChoiceAsked> asked,
                                              const TableLimits& table,
                                              const ExactOddsLimits& limits,
                                              const std::atomic<bool>* stop,
                                              const std::function<void()>& cell_solved) {
    return choices_of(asked, table, limits, stop, CellOrder::side_by_side, {}, cell_solved);
}

// Money compares exactly and any comparison with NaN is false, so a NaN amount leaves the
// candidate not counting.
bool counts_for(const GivenAmounts& amounts, Money base_unit) {
    return admissible(base_unit, amounts.initial_balance, amounts.goal, amounts.max_loss,
                      std::less_equal<>{});
}

BaseUnitChoice choose_base_unit(const GivenAmounts& amounts, std::span<const Money> base_units,
                                const TableLimits& table, const ExactOddsLimits& limits,
                                const std::atomic<bool>* stop, const CandidateWatch& watch) {
    std::vector<std::optional<Money>> counting;
    counting.reserve(base_units.size());
    for (const Money base_unit : base_units) {
        // The comparison uses the amounts before rounding: a base unit of 10 does not count for a
        // goal of 9.996, though the goal rounds to 10. An empty entry holds the place, so `best`
        // still indexes `base_units`.
        counting.push_back(counts_for(amounts, base_unit) ? std::optional(base_unit)
                                                          : std::nullopt);
    }
    return choose_base_unit(rounded_amounts(amounts), counting, table, limits, stop, watch);
}

}  // namespace morandel
