#include <morandel/odds/exact_odds.hpp>

#include <morandel/settlement.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <cmath>
#include <limits>
#include <numeric>
#include <optional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace morandel {

namespace {

// The four ways a number of the wheel settles, and how many of the 37
// numbers settle that way.
constexpr std::array<Hit, 4> wheel_hits = {Hit::square, Hit::cheval, Hit::six_line,
                                           Hit::uncovered};
constexpr std::array<int, 4> numbers_of_hit = [] {
    std::array<int, 4> counts{};
    for (int number = 0; number < 37; ++number) {
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            counts[kind] += hit_for_number(number) == wheel_hits[kind] ? 1 : 0;
        }
    }
    return counts;
}();
static_assert(numbers_of_hit[0] + numbers_of_hit[1] + numbers_of_hit[2] + numbers_of_hit[3] == 37);
constexpr double wheel_numbers = 37;

// Where one hit leads from a progression state: another state (its
// index), or an exit.
struct Move {
    static constexpr std::int32_t to_high = -1;  // amount: the gain over the high
    static constexpr std::int32_t stop = -2;     // amount: the deficit, too deep at any high
    static constexpr std::int32_t stay = -3;     // a win that leaves the deficit as it was
    static constexpr std::int32_t refused = -4;  // amount: the deficit, at a level over the table limit
    std::int32_t target = stop;
    std::int64_t amount = 0;
};

struct ProgressionState {
    std::int64_t deficit;
    int level;
    std::array<Move, 4> moves;
};

// What is expected from an entry of the chain to the end of the session:
// the chances of the four ends, the spins still to play, and the final
// balance less the high of the progression that reaches the entry, in
// cents.
struct Expectations {
    double goal = 0;
    double lost = 0;
    double table_limit = 0;
    double tied = 0;
    double spins = 0;
    double gain = 0;

    friend bool operator==(const Expectations&, const Expectations&) = default;

    void add(double share, const Expectations& other) {
        goal += share * other.goal;
        lost += share * other.lost;
        table_limit += share * other.table_limit;
        tied += share * other.tied;
        spins += share * other.spins;
        gain += share * other.gain;
    }
};

constexpr Expectations ended_won{1, 0, 0, 0, 0, 0};
constexpr Expectations ended_lost{0, 1, 0, 0, 0, 0};
constexpr Expectations ended_at_table_limit{0, 0, 1, 0, 0, 0};
constexpr Expectations ended_tied{0, 0, 0, 1, 0, 0};

// Highs solved together, on as many threads as there are: each is solved
// with the answers of the highs above the group, and the group's own
// answers follow from the top down. A fixed number, so that the answers do
// not depend on the threads.
constexpr std::int64_t highs_per_group = 120;

// Below this many states a chain is solved on one thread: another would
// cost more than it saves.
constexpr std::int64_t states_worth_more_threads = 1'000'000;

// The shares of the wheel of a state's moves, given which of them leave it
// as it was and which come back to exactly the high: shares of the numbers
// that change the state, so that a win that leaves it as it was is
// accounted for once and for all.
struct MoveShares {
    std::array<double, 4> weight{};  // a move that stays or comes back has none
    double spin = 0;                 // this spin, counted once
    double same_high = 0;            // back at exactly the high
};

// Index of the shares: bit `kind` for a move that stays, bit 4 + `kind` for
// one back at exactly the high.
constexpr std::size_t share_sets = 256;

// A state's moves as the solve reads them, small so that a sweep reads
// little: move `kind` leads to the state or entry `target[kind]`, plus the
// index of the high being solved when bit `kind` of `per_high` is set, and
// adds `gain_steps[kind]` spacings of highs to the gain.
struct CompiledState {
    std::array<std::int32_t, 4> target{};
    std::array<std::int32_t, 4> gain_steps{};
    std::uint8_t shares = 0;
    std::uint8_t per_high = 0;
};

std::int64_t ceil_div(std::int64_t numerator, std::int64_t denominator) {
    // The denominator is a spacing of highs, a gcd of positive stakes.
    return numerator <= 0 ? 0 : (numerator + denominator - 1) / denominator;  // NOLINT(clang-analyzer-core.DivideZero)
}

// One high's progression, from its start: what its ends bring (with the
// answers of the highs above its group), how often it comes back to exactly
// its high, and how often it reaches each high of its group above it, whose
// answers are not known yet.
struct HighOutcome {
    Expectations known;
    double same_high = 0;
    std::array<double, highs_per_group> group_high{};  // by how many highs above
    std::int64_t states = 0;  // states that play a spin at this high
};

// What one thread works in: the chance of reaching each state of the
// progression (the chance not yet passed on), and per level the states
// still playing at the high and the end of those reached beyond them.
struct Workspace {
    std::vector<double> reached;
    std::vector<std::size_t> live_end;
    std::vector<std::size_t> reached_end;
};

// What the levels below `level` do at every high at which all their
// states play: the same chances, passed on to the same entries relative to
// the high, and the same chances of entering `level`. Such a high starts
// from these and follows only the levels from `level` up.
struct SharedLevels {
    int level = 0;
    Expectations known;  // the spins and the gains
    double same_high = 0;
    std::int64_t highs_reached = 0;    // no high from this one up is reached
    std::vector<double> to_entry;      // by entry, as seen from the first high
    // [e]: the chances of the entries before e, in extended precision: a
    // run's chance is a difference of two of them.
    std::vector<long double> to_entry_sum;
    std::vector<double> entering;      // by state of `level`
};

// Entries beyond the highs whose answers are equal: the goal entries and
// the parts of the two ladders of stops.
struct EqualEntries {
    std::int64_t begin;
    std::int64_t end;
    Expectations answers;
};

class Chain {
public:
    Chain(const CentsPlan& plan, const ExactOddsLimits& limits, TableLimit table_limit);

    const ChainSize& size() const { return size_; }
    const std::string& refusal() const { return refusal_; }
    // Nothing when `progress` asks to stop. The highs of a group are solved
    // on `threads` threads (0: as many as the machine has, for a large
    // chain).
    std::optional<ExactOdds> solve(const SolveProgress& progress, int threads);

private:
    bool refuse(std::string reason) {
        refusal_ = std::move(reason);
        return false;
    }
    bool fits_in_memory(std::size_t bytes);
    bool explore();
    void order_by_level();
    bool count_states();
    // The moves as references to the states and to the entries: the highs
    // from the start up, then as many goal entries as a gain can pass the
    // top high by, then the two ladders of stops by final balance.
    bool compile();
    std::int64_t deficit_change(int level, std::size_t kind) const {
        return plan_.levels[level].deficit_change[static_cast<int>(wheel_hits[kind])];
    }
    // How a stop at this balance ends: at a level the loss floor refuses,
    // or at the level beyond the table limit.
    Expectations stop_at(std::int64_t balance, bool over_table_limit) const;
    void fill_ladders();
    Expectations& entry(std::int64_t index) {
        return entries_[static_cast<std::size_t>(index - first_high_entry_)];
    }
    // The chances of a level's states at this high passed on, in the order
    // of the moves (wins lower the deficit): to the states, into
    // `outcome`, and to the entries by `to_entry(entry as seen from the
    // first high, chance)`.
    template <class ToEntry>
    void pass_level(Workspace& work, HighOutcome& outcome, int level, std::int64_t high,
                    const ToEntry& to_entry) const;
    // Where the first levels play alike at every high from some high up:
    // what they do, once, at the top high.
    bool share_levels();
    // The progression of this high from its start: the shared levels it
    // plays in full, then level by level.
    void solve_high(Workspace& work, HighOutcome& outcome, std::int64_t high_index,
                    std::int64_t group_top) const;
    // The start's answers at a high of the group, from those above it.
    void settle_high(const HighOutcome& outcome, std::int64_t high_index,
                     std::int64_t group_top);
    int threads_for(int requested) const;

    const CentsPlan& plan_;
    const ExactOddsLimits limits_;
    int levels_ = 0;  // playable levels
    // The level after the last playable one is over the table limit.
    bool next_level_refused_ = false;
    std::int64_t top_high_ = 0;
    std::vector<std::int64_t> deepest_;  // largest deficit a level can reach, -1 for none
    std::vector<bool> cyclic_;           // a win at the level can deepen the deficit
    std::vector<ProgressionState> states_;
    std::vector<std::size_t> level_begin_;
    std::vector<CompiledState> compiled_;
    std::array<MoveShares, share_sets> shares_{};
    // The answers of the highs, the goal entries and the ladders.
    std::vector<Expectations> entries_;
    std::vector<EqualEntries> equal_entries_;
    // By number of levels: from which high the levels below it all play,
    // and what they do there, for the numbers that some high plays.
    std::vector<std::int64_t> shared_from_high_;
    std::vector<SharedLevels> shared_;
    std::int64_t first_high_entry_ = 0;
    // Ladders of stops, entry `ladder_deepest_ + b` for the final balance
    // initial + b * high_step: one for a stake beyond the floor, one for a
    // stake beyond the table limit.
    std::int64_t floor_ladder_entry_ = 0;
    std::int64_t limit_ladder_entry_ = 0;
    std::int64_t ladder_deepest_ = 0;  // steps of the deepest stop
    ChainSize size_;
    std::string refusal_;
};

Chain::Chain(const CentsPlan& plan, const ExactOddsLimits& limits, TableLimit table_limit)
    : plan_(plan), limits_(limits) {
    while (levels_ < table_limit.first_refused_level &&
           plan.levels[levels_].floor != CentsPlan::unplayable) {
        ++levels_;
    }
    next_level_refused_ = table_limit.first_refused_level != TableLimit::none &&
                          levels_ == table_limit.first_refused_level;
    // Every deficit, every gain and so every high above the start is a sum
    // of the per-level changes.
    std::int64_t step = 0;
    for (int level = 0; level < levels_; ++level) {
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            step = std::gcd(step, deficit_change(level, kind));
        }
    }
    size_.high_step = step;
    size_.highs = ceil_div(plan.goal_line - plan.initial_balance, step);
    top_high_ = plan.initial_balance + (size_.highs - 1) * step;
    if (size_.highs > limits.max_states) {
        refuse("the chain has at least " + std::to_string(size_.highs) + " states (one per high)");
        return;
    }
    if (explore()) {
        order_by_level();
        if (count_states() && compile()) {
            share_levels();
        }
    }
}

bool Chain::fits_in_memory(std::size_t bytes) {
    size_.memory_bytes = std::max(size_.memory_bytes, bytes);
    if (bytes <= limits_.max_memory_bytes) {
        return true;
    }
    return refuse("solving it needs more than " + std::to_string(bytes) + " bytes");
}

bool Chain::explore() {
    // A level is entered only from the one below, on a losing number, with
    // the deficit grown by that level's stake; at a level whose wins only
    // reduce the deficit, that bounds it, and the balance's floor always does.
    deepest_.assign(levels_, -1);
    cyclic_.assign(levels_, false);
    std::size_t index_bytes = 0;
    for (int level = 0; level < levels_; ++level) {
        for (std::size_t kind = 0; kind + 1 < wheel_hits.size(); ++kind) {
            cyclic_[level] = cyclic_[level] || deficit_change(level, kind) > 0;
        }
        const std::int64_t room = top_high_ - plan_.levels[level].floor;
        if (level == 0) {
            deepest_[0] = cyclic_[0] ? room : std::min<std::int64_t>(room, 0);
        } else if (deepest_[level - 1] >= 0) {
            const std::int64_t entered =
                deepest_[level - 1] + deficit_change(level - 1, wheel_hits.size() - 1);
            deepest_[level] = std::min(room, cyclic_[level] ? room : entered);
        }
        deepest_[level] = std::max<std::int64_t>(deepest_[level], -1);
        index_bytes += static_cast<std::size_t>(deepest_[level] / size_.high_step + 1) * 4;
    }
    const std::size_t high_bytes = static_cast<std::size_t>(size_.highs) * sizeof(Expectations);
    if (index_bytes > limits_.max_memory_bytes || high_bytes > limits_.max_memory_bytes) {
        return refuse("solving it needs more than " +
                      std::to_string(std::max(index_bytes, high_bytes)) + " bytes");
    }
    // Slot of each (level, deficit) state, dense in the deficit's steps.
    std::vector<std::vector<std::int32_t>> slot(levels_);
    for (int level = 0; level < levels_; ++level) {
        slot[level].assign(static_cast<std::size_t>(deepest_[level] / size_.high_step + 1), -1);
    }
    const auto state_at = [&](std::int64_t deficit, int level) {
        std::int32_t& found = slot[level][static_cast<std::size_t>(deficit / size_.high_step)];
        if (found < 0) {
            found = static_cast<std::int32_t>(states_.size());
            states_.push_back({deficit, level, {}});
        }
        return found;
    };
    state_at(0, 0);
    constexpr std::size_t most_states = std::numeric_limits<std::int32_t>::max() - 4;
    for (std::size_t next = 0; next < states_.size(); ++next) {
        if (!fits_in_memory(index_bytes + states_.capacity() * sizeof(ProgressionState))) {
            return false;
        }
        if (states_.size() > most_states) {
            return refuse("a progression has more than " + std::to_string(most_states) +
                          " states");
        }
        const ProgressionState from = states_[next];
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            const std::int64_t after = from.deficit + deficit_change(from.level, kind);
            const int level = wheel_hits[kind] == Hit::uncovered ? from.level + 1 : from.level;
            Move move{Move::stop, after};
            // Back at the high, as settle_spin decides (balance >= high);
            // the ExactOddsAgainstSimulation tests keep the two equal.
            if (after <= 0) {
                move = {Move::to_high, -after};
            } else if (after == from.deficit) {
                move = {Move::stay, 0};
            } else if (level == levels_ && next_level_refused_) {
                move = {Move::refused, after};
            } else if (level < levels_ && top_high_ - after >= plan_.levels[level].floor) {
                if (after > deepest_[level]) {
                    throw std::logic_error("exact odds: a deficit beyond its level's bound");
                }
                move = {state_at(after, level), 0};
            }
            states_[next].moves[kind] = move;
        }
    }
    return true;
}

void Chain::order_by_level() {
    std::vector<std::int32_t> order(states_.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](std::int32_t left, std::int32_t right) {
        const ProgressionState& a = states_[left];
        const ProgressionState& b = states_[right];
        return a.level != b.level ? a.level < b.level : a.deficit < b.deficit;
    });
    std::vector<std::int32_t> position(states_.size());
    std::vector<ProgressionState> ordered;
    ordered.reserve(states_.size());
    for (std::size_t place = 0; place < order.size(); ++place) {
        position[order[place]] = static_cast<std::int32_t>(place);
        ordered.push_back(states_[order[place]]);
    }
    for (ProgressionState& state : ordered) {
        for (Move& move : state.moves) {
            move.target = move.target >= 0 ? position[move.target] : move.target;
        }
    }
    states_ = std::move(ordered);
    for (int level = 0; level <= levels_; ++level) {
        const auto begin = std::partition_point(
            states_.begin(), states_.end(),
            [level](const ProgressionState& state) { return state.level < level; });
        level_begin_.push_back(static_cast<std::size_t>(begin - states_.begin()));
    }
}

bool Chain::count_states() {
    size_.progression_states = static_cast<std::int64_t>(states_.size());
    // A state plays at every high from the first whose balance reaches the
    // level's floor.
    std::int64_t states = 0;
    for (const ProgressionState& state : states_) {
        const std::int64_t lowest_balance = state.deficit + plan_.levels[state.level].floor;
        const std::int64_t first =
            ceil_div(lowest_balance - plan_.initial_balance, size_.high_step);
        states += std::max<std::int64_t>(size_.highs - first, 0);
    }
    size_.states = states;
    return states <= limits_.max_states ||
           refuse("the chain has " + std::to_string(states) + " states");
}

bool Chain::compile() {
    const auto state_count = static_cast<std::int64_t>(states_.size());
    first_high_entry_ = state_count;
    std::int64_t farthest = 0;  // steps of the largest gain
    for (const ProgressionState& state : states_) {
        for (const Move& move : state.moves) {
            if (move.target == Move::to_high) {
                farthest = std::max(farthest, move.amount / size_.high_step);
            } else if (move.target == Move::stop || move.target == Move::refused) {
                ladder_deepest_ = std::max(ladder_deepest_, move.amount / size_.high_step);
            }
        }
    }
    const std::int64_t ladder_length = ladder_deepest_ + size_.highs;
    floor_ladder_entry_ = first_high_entry_ + size_.highs + farthest + 1;
    limit_ladder_entry_ = floor_ladder_entry_ + ladder_length;
    const auto entries = static_cast<std::size_t>(limit_ladder_entry_ + ladder_length);
    if (entries > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) {
        return refuse("the chain has more than 2147483647 entries");
    }
    if (!fits_in_memory(states_.size() * (sizeof(ProgressionState) + sizeof(CompiledState)) +
                        (entries - states_.size()) * sizeof(Expectations))) {
        return false;
    }
    for (std::size_t set = 0; set < share_sets; ++set) {
        double leaving = wheel_numbers;
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            leaving -= (set >> kind & 1U) != 0 ? numbers_of_hit[kind] : 0;
        }
        MoveShares& shares = shares_[set];
        shares.spin = wheel_numbers / leaving;
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            const double weight = numbers_of_hit[kind] / leaving;
            const bool stays = (set >> kind & 1U) != 0;
            const bool comes_back = (set >> (4 + kind) & 1U) != 0;
            shares.weight[kind] = stays || comes_back ? 0 : weight;
            shares.same_high += comes_back && !stays ? weight : 0;
        }
    }
    const auto narrow = [](std::int64_t value) { return static_cast<std::int32_t>(value); };
    compiled_.assign(states_.size(), {});
    for (std::size_t index = 0; index < states_.size(); ++index) {
        CompiledState& compiled = compiled_[index];
        unsigned shares = 0;
        unsigned per_high = 0;
        for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
            const Move& move = states_[index].moves[kind];
            std::int64_t target = first_high_entry_;
            std::int64_t gain_steps = 0;
            if (move.target == Move::stay) {
                shares |= 1U << kind;
            } else if (move.target == Move::to_high && move.amount == 0) {
                shares |= 1U << (4 + kind);
            } else if (move.target == Move::to_high) {
                target = first_high_entry_ + move.amount / size_.high_step;
                gain_steps = move.amount / size_.high_step;
                per_high |= 1U << kind;
            } else if (move.target == Move::stop || move.target == Move::refused) {
                // The final balance is the high less the deficit.
                const std::int64_t ladder =
                    move.target == Move::stop ? floor_ladder_entry_ : limit_ladder_entry_;
                target = ladder + ladder_deepest_ - move.amount / size_.high_step;
                gain_steps = -(move.amount / size_.high_step);
                per_high |= 1U << kind;
            } else {
                target = move.target;
            }
            compiled.target[kind] = narrow(target);
            compiled.gain_steps[kind] = narrow(gain_steps);
        }
        compiled.shares = static_cast<std::uint8_t>(shares);
        compiled.per_high = static_cast<std::uint8_t>(per_high);
    }
    entries_.assign(static_cast<std::size_t>(size_.highs), {});
    entries_.resize(static_cast<std::size_t>(floor_ladder_entry_ - first_high_entry_), ended_won);
    entries_.resize(entries - static_cast<std::size_t>(first_high_entry_));
    fill_ladders();
    return true;
}

Expectations Chain::stop_at(std::int64_t balance, bool over_table_limit) const {
    const bool at_start = balance == plan_.initial_balance;
    if (!over_table_limit) {
        return at_start ? ended_tied : ended_lost;
    }
    const bool covered = balance >= plan_.levels[levels_].floor;
    return at_start || covered ? ended_at_table_limit : ended_lost;
}

void Chain::fill_ladders() {
    const std::int64_t ladder_length = ladder_deepest_ + size_.highs;
    for (std::int64_t steps = 0; steps < ladder_length; ++steps) {
        const std::int64_t balance =
            plan_.initial_balance + (steps - ladder_deepest_) * size_.high_step;
        entry(floor_ladder_entry_ + steps) = stop_at(balance, false);
        entry(limit_ladder_entry_ + steps) = stop_at(balance, true);
    }
}

template <class ToEntry>
void Chain::pass_level(Workspace& work, HighOutcome& outcome, int level, std::int64_t high,
                       const ToEntry& to_entry) const {
    // A level whose wins can deepen the deficit has cycles: it is passed
    // over again until what is left in it is negligible (every pass leaves
    // at most 20/37 of it, the chance of not leaving the level on a losing
    // number).
    constexpr double negligible = 1e-18;
    constexpr int most_passes = 10000;
    const auto high_step = static_cast<double>(size_.high_step);
    const std::size_t begin = level_begin_[level];
    const std::size_t live_end = work.live_end[level];
    double* const reached_at = work.reached.data();
    // Sums kept apart from `outcome` so that they stay in registers.
    Expectations known = outcome.known;
    double same_high = outcome.same_high;
    std::size_t reached_end = work.reached_end[level];
    std::size_t next_reached_end = level + 1 < levels_ ? work.reached_end[level + 1] : 0;
    for (int passes = 0;; ++passes) {
        // A state has all its chance when the deeper ones have passed theirs on.
        for (std::size_t index = live_end; index-- > begin;) {
            const double reached = reached_at[index];
            if (reached == 0) {
                continue;
            }
            reached_at[index] = 0;
            const CompiledState& state = compiled_[index];
            const MoveShares& shares = shares_[state.shares];
            known.spins += reached * shares.spin;
            same_high += reached * shares.same_high;
            for (std::size_t kind = 0; kind < wheel_hits.size(); ++kind) {
                const double weight = shares.weight[kind];
                if (weight == 0) {
                    continue;
                }
                const double share = reached * weight;
                const std::int64_t target = state.target[kind];
                if (target >= first_high_entry_) {
                    known.gain += share * state.gain_steps[kind] * high_step;
                    to_entry(target - first_high_entry_, share, known);
                    continue;
                }
                reached_at[target] += share;
                // Only a losing number leads to the next level.
                std::size_t& end = kind + 1 == wheel_hits.size() ? next_reached_end : reached_end;
                end = std::max(end, static_cast<std::size_t>(target) + 1);
            }
        }
        if (!cyclic_[level]) {
            break;
        }
        double left = 0;
        for (std::size_t index = begin; index < live_end; ++index) {
            left += reached_at[index];
        }
        if (left <= negligible || passes == most_passes) {
            std::fill(reached_at + begin, reached_at + live_end, 0.0);
            break;
        }
    }
    if (level + 1 < levels_) {
        work.reached_end[level + 1] = next_reached_end;
    }
    // A state too deep for this high stops the session there.
    for (std::size_t index = live_end; index < reached_end; ++index) {
        const double reached = reached_at[index];
        if (reached != 0) {
            reached_at[index] = 0;
            const std::int64_t deficit = states_[index].deficit;
            const bool at_start = high - deficit == plan_.initial_balance;
            (at_start ? known.tied : known.lost) += reached;
            known.gain -= reached * static_cast<double>(deficit);
        }
    }
    outcome.known = known;
    outcome.same_high = same_high;
}

bool Chain::share_levels() {
    // Levels below `levels` all play from shared_from_high_[levels] up.
    shared_from_high_.assign(static_cast<std::size_t>(levels_) + 1, 0);
    for (int level = 0; level < levels_; ++level) {
        std::int64_t from = 0;
        if (level_begin_[level + 1] > level_begin_[level]) {
            const std::int64_t deepest = states_[level_begin_[level + 1] - 1].deficit;
            from = ceil_div(deepest + plan_.levels[level].floor - plan_.initial_balance,
                            size_.high_step);
        }
        shared_from_high_[level + 1] = std::max(shared_from_high_[level], from);
    }
    std::vector<int> wanted;  // the numbers of levels that some high shares
    for (int levels = 1; levels <= levels_; ++levels) {
        const bool last = levels == levels_ || shared_from_high_[levels + 1] > shared_from_high_[levels];
        if (last && shared_from_high_[levels] < size_.highs) {
            wanted.push_back(levels);
        }
    }
    const std::size_t entry_count = entries_.size();
    const std::size_t bytes =
        wanted.size() * (entry_count * sizeof(double) + (entry_count + 1) * sizeof(long double));
    if (wanted.empty()) {
        return true;
    }
    if (!fits_in_memory(size_.memory_bytes + bytes)) {
        return false;
    }
    for (std::int64_t begin = size_.highs; begin < static_cast<std::int64_t>(entry_count);) {
        std::int64_t end = begin + 1;
        const Expectations& answers = entries_[static_cast<std::size_t>(begin)];
        while (end < static_cast<std::int64_t>(entry_count) &&
               entries_[static_cast<std::size_t>(end)] == answers) {
            ++end;
        }
        equal_entries_.push_back({begin, end, answers});
        begin = end;
    }
    // At the top high every state plays.
    Workspace work;
    work.reached.assign(states_.size(), 0.0);
    work.live_end.assign(level_begin_.begin() + 1, level_begin_.end());
    work.reached_end.assign(static_cast<std::size_t>(levels_), 0);
    work.reached[0] = 1;
    HighOutcome outcome;
    std::vector<double> to_entry(entry_count, 0.0);
    std::size_t next = 0;
    for (int level = 0; level < levels_ && next < wanted.size(); ++level) {
        pass_level(work, outcome, level, top_high_,
                   [&](std::int64_t entry, double share, Expectations& /*known*/) {
                       to_entry[static_cast<std::size_t>(entry)] += share;
                   });
        if (level + 1 != wanted[next]) {
            continue;
        }
        SharedLevels& shared = shared_.emplace_back();
        shared.level = level + 1;
        shared.known = outcome.known;
        shared.same_high = outcome.same_high;
        shared.to_entry = to_entry;
        for (std::int64_t high_index = 0; high_index < size_.highs; ++high_index) {
            if (to_entry[static_cast<std::size_t>(high_index)] != 0) {
                shared.highs_reached = high_index + 1;
            }
        }
        shared.to_entry_sum.assign(entry_count + 1, 0.0L);
        std::partial_sum(to_entry.begin(), to_entry.end(), shared.to_entry_sum.begin() + 1);
        if (level + 1 < levels_) {
            shared.entering.assign(
                work.reached.begin() + static_cast<std::ptrdiff_t>(level_begin_[level + 1]),
                work.reached.begin() + static_cast<std::ptrdiff_t>(level_begin_[level + 2]));
        }
        ++next;
    }
    return true;
}

void Chain::solve_high(Workspace& work, HighOutcome& outcome, std::int64_t high_index,
                       std::int64_t group_top) const {
    const std::int64_t high = plan_.initial_balance + high_index * size_.high_step;
    outcome.known = {};
    outcome.same_high = 0;
    outcome.states = 0;
    std::fill_n(outcome.group_high.begin(), group_top - high_index + 1, 0.0);
    for (int level = 0; level < levels_; ++level) {
        const auto begin = states_.begin() + static_cast<std::ptrdiff_t>(level_begin_[level]);
        const auto end = states_.begin() + static_cast<std::ptrdiff_t>(level_begin_[level + 1]);
        const std::int64_t deepest_playing = high - plan_.levels[level].floor;
        const auto live = std::partition_point(begin, end, [&](const ProgressionState& state) {
            return state.deficit <= deepest_playing;
        });
        work.live_end[level] = static_cast<std::size_t>(live - states_.begin());
        work.reached_end[level] = 0;
        outcome.states += live - begin;
    }
    const auto to_entry = [&](std::int64_t entry, double share, Expectations& known) {
        const std::int64_t to_high = entry + high_index;
        if (to_high <= group_top) {
            outcome.group_high[static_cast<std::size_t>(to_high - high_index)] += share;
        } else {
            known.add(share, entries_[static_cast<std::size_t>(to_high)]);
        }
    };
    int level = 0;
    const auto shared = std::find_if(shared_.rbegin(), shared_.rend(), [&](const SharedLevels& levels) {
        return shared_from_high_[static_cast<std::size_t>(levels.level)] <= high_index;
    });
    if (shared == shared_.rend()) {
        work.reached[0] = 1;
    } else {
        level = shared->level;
        outcome.known = shared->known;
        outcome.same_high = shared->same_high;
        // The highs one by one, those of the group for later; beyond them,
        // runs of equal answers at once.
        const std::int64_t highs_above = std::min(size_.highs - high_index, shared->highs_reached);
        const std::int64_t in_group = std::min(group_top - high_index + 1, highs_above);
        const double* const share_of = shared->to_entry.data();
        for (std::int64_t above = 1; above < in_group; ++above) {
            outcome.group_high[static_cast<std::size_t>(above)] += share_of[above];
        }
        Expectations known = outcome.known;
        const Expectations* const answers_above = entries_.data() + high_index;
        for (std::int64_t above = std::max<std::int64_t>(in_group, 1); above < highs_above; ++above) {
            known.add(share_of[above], answers_above[above]);
        }
        const auto& sum = shared->to_entry_sum;
        for (const EqualEntries& equal : equal_entries_) {
            known.add(static_cast<double>(sum[static_cast<std::size_t>(equal.end - high_index)] -
                                          sum[static_cast<std::size_t>(equal.begin - high_index)]),
                      equal.answers);
        }
        outcome.known = known;
        if (level < levels_) {
            std::copy(shared->entering.begin(), shared->entering.end(),
                      work.reached.begin() + static_cast<std::ptrdiff_t>(level_begin_[level]));
            work.reached_end[level] = level_begin_[level + 1];
        }
    }
    for (; level < levels_; ++level) {
        pass_level(work, outcome, level, high, to_entry);
    }
}

void Chain::settle_high(const HighOutcome& outcome, std::int64_t high_index,
                        std::int64_t group_top) {
    Expectations start = outcome.known;
    for (std::int64_t above = 1; above <= group_top - high_index; ++above) {
        start.add(outcome.group_high[static_cast<std::size_t>(above)],
                  entries_[static_cast<std::size_t>(high_index + above)]);
    }
    // Coming back to exactly the high starts its progression again.
    const double leaving = 1 - outcome.same_high;
    Expectations& settled = entries_[static_cast<std::size_t>(high_index)];
    settled = {};
    settled.add(1 / leaving, start);
}

int Chain::threads_for(int requested) const {
    const int available = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    int threads = requested > 0 ? requested
                  : size_.states >= states_worth_more_threads ? available
                                                                          : 1;
    threads = static_cast<int>(std::min<std::int64_t>({threads, highs_per_group, size_.highs}));
    const std::size_t per_thread =
        states_.size() * sizeof(double) + 2 * level_begin_.size() * sizeof(std::size_t);
    while (threads > 1 && size_.memory_bytes + static_cast<std::size_t>(threads) * per_thread >
                              limits_.max_memory_bytes) {
        --threads;
    }
    return threads;
}

std::optional<ExactOdds> Chain::solve(const SolveProgress& progress, int threads) {
    const int thread_count = threads_for(threads);
    size_.lanes = thread_count;
    std::vector<Workspace> workspaces(static_cast<std::size_t>(thread_count));
    for (Workspace& work : workspaces) {
        work.reached.assign(states_.size(), 0.0);
        work.live_end.assign(static_cast<std::size_t>(levels_), 0);
        work.reached_end.assign(static_cast<std::size_t>(levels_), 0);
    }
    std::vector<HighOutcome> group(static_cast<std::size_t>(std::min(highs_per_group, size_.highs)));
    size_.memory_bytes += workspaces.size() * (states_.size() * sizeof(double) +
                                               2 * level_begin_.size() * sizeof(std::size_t)) +
                          group.size() * sizeof(HighOutcome);
    // Every thread takes the group's highs one by one from the top.
    std::int64_t group_top = size_.highs - 1;
    std::int64_t group_size = 0;
    std::atomic<std::int64_t> next_in_group{0};
    bool finished = false;
    const auto solve_group = [&](Workspace& work) {
        for (std::int64_t place = next_in_group++; place < group_size; place = next_in_group++) {
            solve_high(work, group[static_cast<std::size_t>(place)], group_top - place,
                       group_top);
        }
    };
    std::barrier<> step(thread_count);
    std::vector<std::thread> helpers;
    for (int helper = 1; helper < thread_count; ++helper) {
        helpers.emplace_back([&, helper] {
            for (;;) {
                step.arrive_and_wait();
                if (finished) {
                    return;
                }
                solve_group(workspaces[static_cast<std::size_t>(helper)]);
                step.arrive_and_wait();
            }
        });
    }
    const auto stop_helpers = [&] {
        finished = true;
        step.arrive_and_wait();
        for (std::thread& helper : helpers) {
            helper.join();
        }
    };
    std::int64_t done = 0;
    for (; group_top >= 0; group_top -= highs_per_group) {
        group_size = std::min(highs_per_group, group_top + 1);
        next_in_group = 0;
        step.arrive_and_wait();
        solve_group(workspaces[0]);
        step.arrive_and_wait();
        for (std::int64_t place = 0; place < group_size; ++place) {
            const HighOutcome& outcome = group[static_cast<std::size_t>(place)];
            settle_high(outcome, group_top - place, group_top);
            done += outcome.states;
        }
        if (progress && !progress(done, size_.states)) {
            stop_helpers();
            return std::nullopt;
        }
    }
    stop_helpers();
    const Expectations& first = entries_[0];
    return ExactOdds{first.goal,  first.lost,  first.table_limit,
                     first.tied,  first.spins, static_cast<double>(plan_.initial_balance) + first.gain};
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
                               TableLimit table_limit, const SolveProgress& progress) {
    const auto balance = static_cast<double>(plan.initial_balance);
    // The session may end before its first spin: at its start the balance
    // is the starting one, so a stake it cannot cover leaves it tied.
    if (plan.initial_balance >= plan.goal_line) {
        return {{}, ExactOdds{1, 0, 0, 0, 0, balance}, {}, false};
    }
    if (table_limit.first_refused_level == 0) {
        return {{}, ExactOdds{0, 0, 1, 0, 0, balance}, {}, false};
    }
    if (plan.initial_balance < plan.levels[0].floor) {
        return {{}, ExactOdds{0, 0, 0, 1, 0, balance}, {}, false};
    }
    Chain chain(plan, limits, table_limit);
    if (!chain.refusal().empty()) {
        return {chain.size(), std::nullopt, chain.refusal(), false};
    }
    std::optional<ExactOdds> odds = chain.solve(progress, limits.lanes);
    return {chain.size(), odds, {}, !odds};
}

}  // namespace morandel
