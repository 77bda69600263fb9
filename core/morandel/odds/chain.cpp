#include "chain.hpp"

#include "chain_memory.hpp"
#include "high_solve.hpp"
#include "solve_work.hpp"

#include <atomic>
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
    chain->kept = budget.limits().session_figures ? Answers::session : Answers::odds;
    chain->progression = std::move(*progression);
    if (!compile_chain(plan, chain->progression, budget, chain->moves, chain->entries) ||
        !share_levels(*chain, budget)) {
        return std::nullopt;
    }
    return chain;
}

std::optional<ExactOdds> solve_chain(Chain& chain, ChainBudget& budget,
                                     const SolveProgress& progress, SolveStop& stop, int lanes) {
    ChainSize& size = chain.size;
    const Progression& progression = chain.progression;
    const std::size_t each_lane =
        lane_bytes(progression.states.size(), static_cast<std::size_t>(progression.levels.count));
    size.lanes = budget.lanes(lanes, each_lane);
    std::vector<Workspace> workspaces(static_cast<std::size_t>(size.lanes));
    for (Workspace& work : workspaces) {
        if (!assign_unless_stopped(work.reached, progression.states.size(), 0.0, stop)) {
            return std::nullopt;
        }
        work.live_end.assign(static_cast<std::size_t>(progression.levels.count), 0);
        work.reached_end.assign(static_cast<std::size_t>(progression.levels.count), 0);
    }
    std::vector<HighOutcome> group(static_cast<std::size_t>(std::min(highs_per_group, size.highs)));
    size.memory_bytes += workspaces.size() * each_lane + group.size() * sizeof(HighOutcome);
    // The work of the highs solved on every lane, the group's unsettled
    // ones too, of the whole solve's, counted from the chain's structure
    // (solve_work.hpp) so that the pace of the reports is steady.
    const std::optional<std::int64_t> total = chain_work(chain, stop);
    if (!total) {
        return std::nullopt;
    }
    const auto told = [&](std::int64_t done) {
        return !progress || progress({SolveReport::Phase::solving, done, *total});
    };
    if (!told(0)) {
        stop.raise();
        return std::nullopt;
    }
    std::atomic<std::int64_t> solved{0};
    // The calling thread asks the progress report after each high it
    // solves; a stop, from there or from the caller, ends every lane's high.
    const bool finished = solve_in_groups(
        size.highs, size.lanes,
        [&](int lane, std::int64_t place, std::int64_t group_top) {
            if (stop.requested()) {
                return;
            }
            const std::int64_t high_index = group_top - place;
            HighOutcome& outcome = group[static_cast<std::size_t>(place)];
            solve_high(chain, workspaces[static_cast<std::size_t>(lane)], outcome, high_index,
                       group_top, stop);
            solved.fetch_add(high_work(chain, high_index).nanoseconds(), std::memory_order_relaxed);
            if (lane == 0 && !told(solved.load(std::memory_order_relaxed))) {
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
            if (!told(solved.load(std::memory_order_relaxed))) {
                stop.raise();
            }
            return !stop.requested();
        });
    if (!finished) {
        return std::nullopt;
    }
    return odds_from_start(chain.entries.start_answers(), chain.plan.initial_balance, chain.kept);
}

}  // namespace morandel::odds
