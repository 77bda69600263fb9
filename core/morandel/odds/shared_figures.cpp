#include "shared_figures.hpp"

#include "chain_memory.hpp"
#include "slots.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

// To the end of the file, where the slot functions used here are compiled.
MORANDEL_SLOTS_BY_VALUE_BEGIN

namespace morandel::odds {

namespace {

// A sum of many terms of both signs with the rounding of each carried on
// (Neumaier's): a run's sum of chances times jumps, slid along over the
// highs, keeps about the error of one sum of its terms.
class CompensatedSum {
public:
    void add(double term) {
        const double sum = sum_ + term;
        carried_ += std::abs(sum_) >= std::abs(term) ? (sum_ - sum) + term : (term - sum) + sum_;
        sum_ = sum;
    }
    double value() const { return sum_ + carried_; }

private:
    double sum_ = 0;
    double carried_ = 0;
};

// How often the session starts a progression at each high: once at the
// first, and again at each high as often as progressions from below lead
// there (`to_high[a]`: the chance of a progression leading `a` highs up),
// each arrival starting as many as its comebacks to exactly the high make
// (`again`). A group of highs at a time from the first up: the sums from
// below the group, a block of highs at a time in the slots of a vector
// (slots.hpp), then the group's highs in order.
class Starts {
public:
    Starts(const Chain& chain, const SharedLevels& every)
        : to_high_(every.to_entry),
          reach_(every.highs_reached),
          again_(1 / (1 - every.same_high)),
          highs_(chain.size.highs),
          // Past the last high, for the slots beyond a group's end.
          starts_(static_cast<std::size_t>(highs_ + most_slots), 0.0),
          from_below_(starts_per_group, 0.0) {}

    double at(std::int64_t high) const { return starts_[static_cast<std::size_t>(high)]; }

    // As solve_in_groups counts them, from the last high down: the group
    // topped there is the one from the first high up as far.
    std::int64_t group_first(std::int64_t group_top) const { return highs_ - 1 - group_top; }

    // The places `place` on of the group, as many as the slots: their sums
    // from below it, each in the order of the highs down.
    template <class Slots>
    void sum_from_below(std::int64_t place, std::int64_t group_top) {
        constexpr std::int64_t slots = slot_count<Slots>;
        const std::int64_t first = group_first(group_top) + place;
        const std::int64_t group_size =
            std::min(static_cast<std::int64_t>(starts_per_group), group_top + 1);
        const std::int64_t count = std::min(slots, group_size - place);
        Slots sums{};
        // Slot k reads the highs `down` below its own from place + k + 1
        // (below the group) to as far as the chances go or the first high;
        // from `common_from` to `common_to` every slot reads.
        const std::int64_t common_from = place + count;
        const std::int64_t common_to = std::min(reach_ - 1, first);
        const auto add_down = [&](std::int64_t slot, std::int64_t from, std::int64_t to) {
            double sum = slot_value(sums, static_cast<int>(slot));
            for (std::int64_t down = from; down <= to; ++down) {
                sum += to_high_[static_cast<std::size_t>(down)] * at(first + slot - down);
            }
            set_slot(sums, static_cast<int>(slot), sum);
        };
        for (std::int64_t slot = 0; slot < count; ++slot) {
            add_down(slot, place + slot + 1, std::min({common_from - 1, reach_ - 1, first + slot}));
        }
        // Every term, those of no chance too: adding their 0 leaves the sums as
        // they are, and a test for them costs more than they do.
        for (std::int64_t down = common_from; down <= common_to; ++down) {
            const double chance = to_high_[static_cast<std::size_t>(down)];
            sums += chance * slots_from<Slots>(&starts_[static_cast<std::size_t>(first - down)]);
        }
        for (std::int64_t slot = 0; slot < count; ++slot) {
            add_down(slot, std::max(common_to + 1, common_from),
                     std::min(reach_ - 1, first + slot));
            from_below_[static_cast<std::size_t>(place + slot)] =
                slot_value(sums, static_cast<int>(slot));
        }
    }

    // The group's highs in order, each from those below it in the group.
    void settle(std::int64_t group_top, std::int64_t group_size) {
        const std::int64_t group_first_high = group_first(group_top);
        for (std::int64_t place = 0; place < group_size; ++place) {
            const std::int64_t high = group_first_high + place;
            double arrivals = high == 0 ? 1.0 : 0.0;
            arrivals += from_below_[static_cast<std::size_t>(place)];
            for (std::int64_t down = 1; down <= std::min(place, reach_ - 1); ++down) {
                arrivals += to_high_[static_cast<std::size_t>(down)] * at(high - down);
            }
            starts_[static_cast<std::size_t>(high)] = again_ * arrivals;
        }
    }

private:
    const std::vector<double>& to_high_;  // by highs up, to reach_
    std::int64_t reach_;
    double again_;
    std::int64_t highs_;
    std::vector<double> starts_;
    std::vector<double> from_below_;
};

}  // namespace

bool sum_shared_figures(const Chain& chain, Expectations& start, SharedLanes* together, int lane,
                        int lanes, const SolveStop& stop) {
    const SharedLevels& every = *chain.shared.at_high(0);
    const std::int64_t highs = chain.size.highs;
    Starts starts(chain, every);
    const int slots = machine_block_highs();
    // A thread of its own is worth its waits for the others after each
    // group only with some 2e7 terms of the sums from below to add.
    constexpr std::int64_t terms_per_thread = 20'000'000;
    const auto threads = static_cast<int>(
        std::clamp<std::int64_t>(highs * every.highs_reached / terms_per_thread, 1, lanes));
    const bool summed = solve_in_groups_on(
        together, lane, highs, together != nullptr ? lanes : threads, slots,
        [&](int /*lane*/, std::int64_t place, std::int64_t group_top) {
            if (!stop.requested()) {
                in_slots(slots, [&](auto wide) {
                    starts.sum_from_below<typename decltype(wide)::type>(place, group_top);
                });
            }
        },
        [&](std::int64_t group_top, std::int64_t group_size) {
            if (stop.requested()) {
                return false;
            }
            starts.settle(group_top, group_size);
            return true;
        },
        static_cast<std::int64_t>(starts_per_group));
    if (!summed) {
        return false;
    }
    // Each high's progression ends alike, as seen from its high: the runs
    // of entries that end alike (their chances, and their chances times the
    // jump, a run's sum slid along from high to high), and every exit's
    // squared jump less those to the highs. The final balance from the
    // session's start is the high's own above it plus the jump.
    const double high_step = static_cast<double>(chain.size.high_step);
    const std::vector<double>& to_high = every.to_entry;
    const auto reach = static_cast<std::size_t>(every.highs_reached);
    std::vector<double> squares_to_highs(reach + 1, 0.0);
    for (std::size_t up = 1; up < reach; ++up) {
        const double jump = static_cast<double>(up) * high_step;
        squares_to_highs[up + 1] = squares_to_highs[up] + to_high[up] * jump * jump;
    }
    const auto moved_at = [&](std::int64_t entry) {
        return every.moved_at(static_cast<std::size_t>(entry), chain.entries, high_step);
    };
    const std::vector<EqualEntries>& runs = chain.shared.equal_entries;
    std::vector<CompensatedSum> run_jumps(runs.size());
    for (std::size_t run = 0; run < runs.size(); ++run) {
        for (std::int64_t entry = runs[run].begin; entry < runs[run].end; ++entry) {
            if (stop.requested_at(static_cast<std::size_t>(entry))) {
                return false;
            }
            run_jumps[run].add(moved_at(entry));
        }
    }
    double progressions = 0;
    double gain_square = 0;
    double gain_won = 0;
    double gain_lost = 0;
    for (std::int64_t high = 0; high < highs; ++high) {
        if (stop.requested_at(static_cast<std::size_t>(high))) {
            return false;
        }
        const double above_start = static_cast<double>(high) * high_step;
        double ended = 0;
        double ended_jumps = 0;
        double won = 0;
        double lost = 0;
        for (std::size_t run = 0; run < runs.size(); ++run) {
            const auto begin = static_cast<std::size_t>(runs[run].begin - high);
            const auto end = static_cast<std::size_t>(runs[run].end - high);
            const double chances = every.chance_between(begin, end);
            const double jumps = run_jumps[run].value();
            ended += chances;
            ended_jumps += jumps;
            const double gains = above_start * chances + jumps;
            won += runs[run].outcome == Outcome::won ? gains : 0.0;
            lost += runs[run].outcome == Outcome::lost ? gains : 0.0;
            // As the next high sees the run: one entry lower.
            run_jumps[run].add(moved_at(runs[run].begin - high - 1));
            run_jumps[run].add(-moved_at(runs[run].end - high - 1));
        }
        const std::size_t highs_up = std::min(reach, static_cast<std::size_t>(highs - high));
        const double ended_squares = every.known.gain_square - squares_to_highs[highs_up];
        const double at = starts.at(high);
        progressions += at;
        gain_square += at * (above_start * above_start * ended + 2 * above_start * ended_jumps +
                             ended_squares);
        gain_won += at * won;
        gain_lost += at * lost;
    }
    start.progressions = progressions;
    start.wagered = progressions * every.known.wagered;
    start.gain_square = gain_square;
    start.gain_won = gain_won;
    start.gain_lost = gain_lost;
    return true;
}

}  // namespace morandel::odds
