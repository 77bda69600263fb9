#include "chain.hpp"

#include "chain_memory.hpp"
#include "high_solve.hpp"
#include "progression.hpp"
#include "shared_figures.hpp"
#include "solve_work.hpp"

#include <algorithm>
#include <atomic>
#include <optional>
#include <utility>

namespace morandel::odds {

std::optional<ExploredChain> explore_chain(const CentsPlan& plan, TableLimit table_limit,
                                           ChainBudget& budget, int lanes) {
    const PlayableLevels levels = playable_levels(plan, table_limit);
    ChainSize& size = budget.size();
    size_highs(plan, levels, size);
    std::optional<Progression> progression = build_progression(plan, levels, budget);
    if (!progression || !budget.count_states(plan, *progression)) {
        return std::nullopt;
    }
    const ExactOddsLimits& limits = budget.limits();
    const SharedShape shared = shared_shape(plan, *progression, size);
    // Where every high plays its levels alike, the session's figures are
    // summed from the highs' starts (shared_figures.hpp) instead of kept
    // by every high.
    const bool figures_apart = limits.session_figures && shared.every_level_alike;
    const Answers kept =
        limits.session_figures && !figures_apart ? Answers::session : Answers::odds;
    EntryTable entries = lay_out_entries(*progression, size, budget.stop());
    const SolvingCounts counts{
        .states = progression->states.size(),
        .highs = static_cast<std::size_t>(size.highs),
        .entries = entries.size(),
        .shared_levels = shared.sets,
        .levels = static_cast<std::size_t>(levels.count),
        .passed_states =
            progression->states.size() - progression->level_begin[shared.first_high_levels],
        .kept = kept,
        .figures_highs_reached = figures_apart ? static_cast<std::size_t>(entries.gains_end()) : 0,
    };
    // Building held at most its ordered states (recorded while exploring).
    const std::size_t building = size.memory_bytes;
    const auto peak_on = [&](int on_lanes, int block_highs) {
        return std::max(building, solving_bytes(counts, on_lanes, block_highs));
    };
    // Threads shared with other solves hold their workspaces apart (counted
    // as one lane's here); else as many threads as solving a high at a time
    // allows, then as many highs in step as the memory left allows.
    const bool together = limits.together != nullptr;
    int block_highs = together ? limits.together->workspaces.block_highs()
                               : block_highs_within(limits.block_highs);
    if (budget.stopped() || !budget.fits_exactly(peak_on(1, together ? block_highs : 1))) {
        return std::nullopt;
    }
    if (together) {
        size.lanes = limits.together->lanes.lanes();
        size.memory_bytes = peak_on(1, block_highs);
    } else {
        size.lanes = budget.lanes(lanes, [&](int on_lanes) { return peak_on(on_lanes, 1); });
        while (block_highs > 1 && peak_on(size.lanes, block_highs) > limits.max_memory_bytes) {
            block_highs /= 2;
        }
        size.memory_bytes = peak_on(size.lanes, block_highs);
    }
    size.block_highs = block_highs;
    return ExploredChain{std::move(*progression), std::move(entries), kept};
}

std::optional<Chain> build_chain(const CentsPlan& plan, TableLimit table_limit, ChainBudget& budget,
                                 int lanes) {
    std::optional<ExploredChain> explored = explore_chain(plan, table_limit, budget, lanes);
    if (!explored) {
        return std::nullopt;
    }
    std::optional<Chain> chain;
    chain.emplace(plan, budget.size());
    chain->progression = std::move(explored->progression);
    chain->entries = std::move(explored->entries);
    chain->figures = budget.limits().session_figures;
    chain->kept = explored->kept;
    if (!compile_chain(plan, chain->progression, chain->kept, budget, chain->moves,
                       chain->entries) ||
        !share_levels(*chain, budget)) {
        return std::nullopt;
    }
    return chain;
}

std::optional<ExactOdds> solve_chain(Chain& chain, const ExactOddsLimits& limits,
                                     const SolveProgress& progress, SolveStop& stop) {
    const ChainSize& size = chain.size;
    // Threads shared with other solves, each fitting its workspace to the
    // chain as it takes a part; else threads of its own.
    SolvingTogether* const together = limits.together;
    std::optional<BlockSolver> own;
    if (together == nullptr) {
        own.emplace(size.block_highs);
        if (!own->make_workspaces(chain, size.lanes, stop)) {
            return std::nullopt;
        }
    }
    BlockSolver& solver = together != nullptr ? together->workspaces : *own;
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
    // The calling thread asks the progress report after each block it
    // solves; a stop, from there or from the caller, ends every lane's block.
    const int calling_lane = together != nullptr ? limits.together_lane : 0;
    const bool finished = solve_in_groups_on(
        together != nullptr ? &together->lanes : nullptr, calling_lane, size.highs, size.lanes,
        solver.block_highs(),
        [&](int lane, std::int64_t place, std::int64_t group_top) {
            if (stop.requested() || (together != nullptr && !solver.fit(lane, chain, stop))) {
                return;
            }
            const std::int64_t highs = solver.solve(lane, chain, group, place, group_top, stop);
            std::int64_t work = 0;
            for (std::int64_t high_index = group_top - place;
                 high_index > group_top - place - highs; --high_index) {
                work += high_work(chain, high_index).nanoseconds();
            }
            solved.fetch_add(work, std::memory_order_relaxed);
            if (lane == calling_lane && !told(solved.load(std::memory_order_relaxed))) {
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
    Expectations start = chain.entries.start_answers();
    if (chain.figures && chain.kept == Answers::odds &&
        !sum_shared_figures(chain, start, together != nullptr ? &together->lanes : nullptr,
                            calling_lane, size.lanes, stop)) {
        return std::nullopt;
    }
    return odds_from_start(start, chain.plan.initial_balance,
                           chain.figures ? Answers::session : Answers::odds);
}

}  // namespace morandel::odds
