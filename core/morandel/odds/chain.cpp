#include "chain.hpp"

#include "chain_memory.hpp"
#include "high_solve.hpp"
#include "shared_figures.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace morandel::odds {

std::optional<Chain> build_chain(const CentsPlan& plan, TableLimit table_limit,
                                 ChainBudget& budget) {
    const PlayableLevels levels = playable_levels(plan, table_limit);
    size_highs(plan, levels, budget.size());
    std::optional<Progression> progression = build_progression(plan, levels, budget);
    if (!progression) {
        return std::nullopt;
    }
    if (!budget.count_states(plan, *progression)) {
        return std::nullopt;
    }
    std::optional<Chain> chain;
    chain.emplace(plan, budget.size());
    chain->progression = std::move(*progression);
    chain->figures = budget.limits().session_figures;
    chain->kept =
        chain->figures && !plays_every_level_alike(*chain) ? Answers::session : Answers::odds;
    if (!compile_chain(plan, chain->progression, chain->kept, budget, chain->moves,
                       chain->entries) ||
        !share_levels(*chain, budget)) {
        return std::nullopt;
    }
    return chain;
}

std::optional<ExactOdds> solve_chain(Chain& chain, ChainBudget& budget,
                                     const SolveProgress& progress, SolveStop& stop, int lanes) {
    ChainSize& size = chain.size;
    const Progression& progression = chain.progression;
    const std::size_t states = progression.states.size() - first_state_passed(chain);
    const auto levels = static_cast<std::size_t>(progression.levels.count);
    // Threads shared with other solves, each fitting its workspace to the
    // chain as it takes a part; else as many threads as solving a high at a
    // time allows, then as many highs in step as the memory left allows.
    SolvingTogether* const together = budget.limits().together;
    std::optional<BlockSolver> own;
    if (together != nullptr) {
        size.lanes = together->lanes.lanes();
    } else {
        size.lanes = budget.lanes(lanes, lane_bytes(states, levels, 1));
        const std::size_t room = budget.limits().max_memory_bytes -
                                 std::min(size.memory_bytes, budget.limits().max_memory_bytes);
        own.emplace(
            fitting_block_highs(budget.limits().block_highs, size.lanes, states, levels, room));
        if (!own->make_workspaces(chain, size.lanes, stop)) {
            return std::nullopt;
        }
    }
    BlockSolver& solver = together != nullptr ? together->workspaces : *own;
    const std::size_t each_lane = lane_bytes(states, levels, solver.block_highs());
    // Shared threads count as one: their workspaces are the other solves' too.
    const int lanes_held = together != nullptr ? 1 : size.lanes;
    std::vector<HighOutcome> group(static_cast<std::size_t>(std::min(highs_per_group, size.highs)));
    size.memory_bytes +=
        static_cast<std::size_t>(lanes_held) * each_lane + group.size() * sizeof(HighOutcome);
    // The states of the highs solved on every lane, the group's unsettled
    // ones too. Every high plays at least the first state of a progression,
    // so the reports say more than 0 from the first high on: the build's
    // say 0.
    std::atomic<std::int64_t> solved{0};
    // The calling thread asks the progress report after each high it
    // solves; a stop, from there or from the caller, ends every lane's high.
    const int calling_lane = together != nullptr ? budget.limits().together_lane : 0;
    const bool finished = solve_in_groups_on(
        together != nullptr ? &together->lanes : nullptr, calling_lane, size.highs, size.lanes,
        solver.block_highs(),
        [&](int lane, std::int64_t place, std::int64_t group_top) {
            if (stop.requested() || (together != nullptr && !solver.fit(lane, chain, stop))) {
                return;
            }
            solved.fetch_add(solver.solve(lane, chain, group, place, group_top, stop),
                             std::memory_order_relaxed);
            if (lane == calling_lane && progress &&
                !progress(solved.load(std::memory_order_relaxed), size.states)) {
                stop.raise();
            }
        },
        [&](std::int64_t group_top, std::int64_t group_size) {
            if (stop.requested()) {
                return false;
            }
            for (std::int64_t place = 0; place < group_size; ++place) {
                settle_high(chain, group[static_cast<std::size_t>(place)], group_top - place,
                            group_top);
            }
            if (progress && !progress(solved.load(std::memory_order_relaxed), size.states)) {
                stop.raise();
            }
            return !stop.requested();
        });
    if (!finished) {
        return std::nullopt;
    }
    Expectations start = chain.entries.start_answers();
    if (chain.figures && chain.kept == Answers::odds) {
        size.memory_bytes +=
            shared_figures_bytes(static_cast<std::size_t>(size.highs),
                                 static_cast<std::size_t>(chain.shared.at_high(0)->highs_reached));
        if (!sum_shared_figures(chain, start, together != nullptr ? &together->lanes : nullptr,
                                calling_lane, size.lanes, stop)) {
            return std::nullopt;
        }
    }
    return odds_from_start(start, chain.plan.initial_balance,
                           chain.figures ? Answers::session : Answers::odds);
}

}  // namespace morandel::odds
