#include "high_solve.hpp"

#include <algorithm>

namespace morandel::odds {

namespace {

// Which states of each level play at `high`, none reached yet.
void start_high(const Chain& chain, Workspace& work, std::int64_t high) {
    const Progression& progression = chain.progression;
    const auto states = progression.states.begin();
    for (int level = 0; level < progression.levels.count; ++level) {
        const auto begin = states + static_cast<std::ptrdiff_t>(progression.level_begin[level]);
        const auto end = states + static_cast<std::ptrdiff_t>(progression.level_begin[level + 1]);
        const std::int64_t deepest_playing = high - chain.plan.levels[level].floor;
        const auto live = std::partition_point(begin, end, [&](const ProgressionState& state) {
            return state.deficit <= deepest_playing;
        });
        work.live_end[level] = static_cast<std::size_t>(live - states);
        work.reached_end[level] = 0;
    }
}

// The shared levels' play at this high: the highs they reach one by one,
// those of the group for later; beyond them, runs of equal answers at once.
template <Answers kept>
void play_shared(const Chain& chain, const SharedLevels& shared, Workspace& work,
                 HighOutcome& outcome, std::int64_t high_index, std::int64_t group_top) {
    const int level = shared.level;
    outcome.known = shared.known;
    outcome.same_high = shared.same_high;
    const std::int64_t highs_above = std::min(chain.size.highs - high_index, shared.highs_reached);
    const std::int64_t in_group = std::min(group_top - high_index + 1, highs_above);
    const double* const share_of = shared.to_entry.data();
    for (std::int64_t above = 1; above < in_group; ++above) {
        outcome.group_high[static_cast<std::size_t>(above)] += share_of[above];
    }
    Expectations known = outcome.known;
    const KeptAnswers<kept>* const answers_above =
        chain.entries.highs_answers<kept>() + high_index;
    const double* const moved_to = shared.to_entry_jump.data();
    for (std::int64_t above = std::max<std::int64_t>(in_group, 1); above < highs_above; ++above) {
        known.add_moved<kept>(share_of[above], kept == Answers::session ? moved_to[above] : 0.0,
                              answers_above[above]);
    }
    const auto& sum = shared.to_entry_sum;
    const auto& jump_sum = shared.to_entry_jump_sum;
    for (const EqualEntries& equal : chain.shared.equal_entries) {
        const auto begin = static_cast<std::size_t>(equal.begin - high_index);
        const auto end = static_cast<std::size_t>(equal.end - high_index);
        known.end_moved<kept>(equal.outcome, static_cast<double>(sum[end] - sum[begin]),
                              kept == Answers::session ? jump_sum[end] - jump_sum[begin] : 0.0);
    }
    outcome.known = known;
    const Progression& progression = chain.progression;
    if (level < progression.levels.count) {
        const auto level_begin = static_cast<std::ptrdiff_t>(progression.level_begin[level]);
        std::copy(shared.entering.begin(), shared.entering.end(),
                  work.reached.begin() + level_begin);
        work.reached_end[level] = progression.level_begin[level + 1];
    }
}

template <Answers kept>
void solve_high_keeping(const Chain& chain, Workspace& work, HighOutcome& outcome,
                        std::int64_t high_index, std::int64_t group_top, const SolveStop& stop) {
    const std::int64_t high = chain.plan.initial_balance + high_index * chain.size.high_step;
    outcome.known = {};
    outcome.same_high = 0;
    std::fill_n(outcome.group_high.begin(), group_top - high_index + 1, 0.0);
    start_high(chain, work, high);
    const auto to_entry = [&](std::int64_t entry, double share, double jump, Expectations& known) {
        const std::int64_t to_high = entry + high_index;
        if (to_high <= group_top) {
            outcome.group_high[static_cast<std::size_t>(to_high - high_index)] += share;
        } else {
            // For an entry that ends the session, the same as end_moved.
            known.add_moved<kept>(share, share * jump, chain.entries.answers_at<kept>(to_high));
        }
    };
    int level = 0;
    if (const SharedLevels* const shared = chain.shared.at_high(high_index)) {
        level = shared->level;
        play_shared<kept>(chain, *shared, work, outcome, high_index, group_top);
    } else {
        work.reached[0] = 1;
    }
    for (; level < chain.progression.levels.count; ++level) {
        pass_level<kept>(chain, work, outcome, level, high, to_entry, stop);
    }
}

template <Answers kept>
void settle_high_keeping(Chain& chain, const HighOutcome& outcome, std::int64_t high_index,
                         std::int64_t group_top) {
    Expectations start = outcome.known;
    const auto high_step = static_cast<double>(chain.size.high_step);
    for (std::int64_t above = 1; above <= group_top - high_index; ++above) {
        const double share = outcome.group_high[static_cast<std::size_t>(above)];
        start.add_moved<kept>(share, share * static_cast<double>(above) * high_step,
                              chain.entries.highs_answers<kept>()[high_index + above]);
    }
    if constexpr (kept == Answers::session) {
        start.progressions += 1;
    }
    // Coming back to exactly the high starts its progression again.
    const double leaving = 1 - outcome.same_high;
    Expectations settled;
    settled.add<kept>(1 / leaving, start);
    chain.entries.highs_answers<kept>()[high_index] = kept_part<kept>(settled);
}

}  // namespace

void solve_high(const Chain& chain, Workspace& work, HighOutcome& outcome, std::int64_t high_index,
                std::int64_t group_top, const SolveStop& stop) {
    if (chain.kept == Answers::session) {
        solve_high_keeping<Answers::session>(chain, work, outcome, high_index, group_top, stop);
    } else {
        solve_high_keeping<Answers::odds>(chain, work, outcome, high_index, group_top, stop);
    }
}

void settle_high(Chain& chain, const HighOutcome& outcome, std::int64_t high_index,
                 std::int64_t group_top) {
    if (chain.kept == Answers::session) {
        settle_high_keeping<Answers::session>(chain, outcome, high_index, group_top);
    } else {
        settle_high_keeping<Answers::odds>(chain, outcome, high_index, group_top);
    }
}

}  // namespace morandel::odds
