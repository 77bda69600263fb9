#include "chain.hpp"

#include "chain_memory.hpp"
#include "high_solve.hpp"
#include "progression.hpp"
#include "solve_work.hpp"

#include <algorithm>
#include <atomic>
#include <utility>

namespace morandel::odds {

std::optional<Progression> explore_chain(const CentsPlan& plan, TableLimit table_limit,
                                         ChainBudget& budget, int lanes) {
    const PlayableLevels levels = playable_levels(plan, table_limit);
    ChainSize& size = budget.size();
    size_highs(plan, levels, size);
    std::optional<Progression> progression = build_progression(plan, levels, budget);
    if (!progression || !budget.count_states(plan, *progression)) {
        return std::nullopt;
    }
    const SolvingCounts counts{progression->states.size(), static_cast<std::size_t>(size.highs),
                               lay_out_entries(*progression, size, budget.stop()).size(),
                               shared_level_count(plan, *progression, size),
                               static_cast<std::size_t>(levels.count)};
    const bool session_figures = budget.limits().session_figures;
    // Building held at most its ordered states (recorded while exploring).
    const std::size_t building = size.memory_bytes;
    const auto peak_on = [&](int on_lanes) {
        return std::max(building, solving_bytes(counts, session_figures, on_lanes));
    };
    if (budget.stopped() || !budget.fits_exactly(peak_on(1))) {
        return std::nullopt;
    }
    size.lanes = budget.lanes(lanes, peak_on);
    size.memory_bytes = peak_on(size.lanes);
    return progression;
}

std::optional<Chain> build_chain(const CentsPlan& plan, TableLimit table_limit, ChainBudget& budget,
                                 int lanes) {
    std::optional<Progression> progression = explore_chain(plan, table_limit, budget, lanes);
    if (!progression) {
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

std::optional<ExactOdds> solve_chain(Chain& chain, const SolveProgress& progress, SolveStop& stop) {
    const ChainSize& size = chain.size;
    const Progression& progression = chain.progression;
    std::vector<Workspace> workspaces(static_cast<std::size_t>(size.lanes));
    for (Workspace& work : workspaces) {
        if (!assign_unless_stopped(work.reached, progression.states.size(), 0.0, stop)) {
            return std::nullopt;
        }
        work.live_end.assign(static_cast<std::size_t>(progression.levels.count), 0);
        work.reached_end.assign(static_cast<std::size_t>(progression.levels.count), 0);
    }
    std::vector<HighOutcome> group(static_cast<std::size_t>(std::min(highs_per_group, size.highs)));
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
