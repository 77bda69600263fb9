// Times each group of highs of one chain solved on all lanes (or on
// --lanes N), beside what its highs do (solve_work.hpp), for
// bench/solve_progress.py to fit the weights of the solve's work: first
// "sized_states lanes" (the chain's size from the amounts, the threads),
// then one line per group, from the top down, "highs swept stopped looped
// nanoseconds" (the nanoseconds from the previous group's report to its
// own, its settling included).
//   solve_work_timing [--lanes N] BASE_UNIT BALANCE GOAL MAX_LOSS [MAX_CORNER]
#include <morandel/odds/chain.hpp>
#include <morandel/odds/chain_sizing.hpp>
#include <morandel/odds/group_schedule.hpp>
#include <morandel/odds/solve_work.hpp>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <utility>
#include <vector>

namespace {

using morandel::Money;
using Clock = std::chrono::steady_clock;

Money amount(const char* text) { return Money::real(std::strtod(text, nullptr)); }

// What the highs of one group do, and the work done once it is settled.
struct GroupWork {
    std::int64_t highs = 0;
    std::int64_t swept = 0;
    std::int64_t stopped = 0;
    std::int64_t looped = 0;
    std::int64_t done_after = 0;
};

std::vector<GroupWork> groups_of(const morandel::odds::Chain& chain) {
    std::vector<GroupWork> groups;
    std::int64_t done = 0;
    const std::int64_t highs = chain.size.highs;
    for (std::int64_t top = highs - 1; top >= 0; top -= morandel::odds::highs_per_group) {
        GroupWork& group = groups.emplace_back();
        for (std::int64_t high = top; high > top - morandel::odds::highs_per_group && high >= 0;
             --high) {
            const morandel::odds::HighWork work = morandel::odds::high_work(chain, high);
            ++group.highs;
            group.swept += work.swept_states;
            group.stopped += work.stopped_states;
            group.looped += work.looped_highs;
            done += work.nanoseconds();
        }
        group.done_after = done;
    }
    return groups;
}

}  // namespace

int main(int argc, char** argv) {
    int lanes = 0;
    if (argc > 2 && std::strcmp(argv[1], "--lanes") == 0) {
        lanes = static_cast<int>(std::strtol(argv[2], nullptr, 10));
        argc -= 2;
        argv += 2;
    }
    if (argc != 5 && argc != 6) {
        std::cerr << "usage: solve_work_timing [--lanes N] BASE_UNIT BALANCE GOAL MAX_LOSS "
                     "[MAX_CORNER]\n";
        return 2;
    }
    const Money base_unit = amount(argv[1]);
    const std::optional<morandel::CentsPlan> plan =
        morandel::plan_in_cents({base_unit, amount(argv[2]), amount(argv[3]), amount(argv[4])});
    if (!plan) {
        std::cerr << "the amounts cannot be followed to the cent\n";
        return 2;
    }
    const morandel::TableLimit table_limit = morandel::table_limit_for(
        *plan, base_unit, argc == 6 ? std::optional<Money>(amount(argv[5])) : std::nullopt);
    const morandel::ExactOddsLimits limits{.max_memory_bytes = std::size_t{1} << 34};
    const morandel::ChainSize predicted = morandel::odds::predict_chain(*plan, table_limit, false);
    morandel::ChainSize size;
    morandel::odds::SolveStop stop(nullptr);
    std::vector<std::pair<std::int64_t, Clock::time_point>> reports;
    const morandel::SolveProgress progress = [&](const morandel::SolveReport& report) {
        if (report.phase == morandel::SolveReport::Phase::solving) {
            reports.emplace_back(report.done, Clock::now());
        }
        return true;
    };
    morandel::odds::ChainBudget budget(limits, size, progress, stop, predicted);
    std::optional<morandel::odds::Chain> chain =
        morandel::odds::build_chain(*plan, table_limit, budget, lanes);
    if (!chain) {
        std::cerr << "refused: " << budget.refusal() << "\n";
        return 1;
    }
    const std::vector<GroupWork> groups = groups_of(*chain);
    reports.reserve(static_cast<std::size_t>(size.highs) + 2 * groups.size() + 1);
    if (!morandel::odds::solve_chain(*chain, limits, progress, stop)) {
        return 1;
    }
    std::cout << predicted.states << ' ' << size.lanes << '\n';
    // A group's own report, after its settling, is the last that tells its
    // work: the next group's first high has not ended yet.
    Clock::time_point previous = reports.front().second;
    std::size_t next = 1;
    for (const GroupWork& group : groups) {
        while (next + 1 < reports.size() && reports[next + 1].first <= group.done_after) {
            ++next;
        }
        const Clock::time_point settled = reports[next].second;
        std::cout
            << group.highs << ' ' << group.swept << ' ' << group.stopped << ' ' << group.looped
            << ' '
            << std::chrono::duration_cast<std::chrono::nanoseconds>(settled - previous).count()
            << '\n';
        previous = settled;
    }
    return 0;
}
