// The solve's work, high by high, in nanoseconds: what a high costs
// follows what it does, not how many states play at it. Beyond the levels
// it shares with the highs above (shared_levels.hpp) it sweeps the states
// that play at it, and stops one by one those of the first such level that
// its shared levels enter too deep to play; its shared part loops over the
// highs that those levels reach, one by one. The progress report counts
// this work, so that its pace is steady from the top high to the first.
#pragma once

#include <cstdint>
#include <optional>

namespace morandel::odds {

struct Chain;
class SolveStop;

// What one high costs, in nanoseconds of the solve on all the threads of
// the machine on which the solver is developed (15 cores, x86-64, the
// Release build, shared with other work). Chosen by `bash
// scripts/python.sh bench/solve_progress.py --weights`, which times each
// group of highs of chains of several shapes solved on all cores, three
// times each, and keeps the weights whose time left stays nearest the real
// one (here within 1.09 times it, at load averages of 9 to 10); it prints
// this block, to be pasted here after a change to the solve's loops. Its
// least-squares fits at load averages from 7 to 30 gave 0.39 to 0.93 a
// swept state, 0.06 to 0.23 a looped high and 0.7 to 9 us a high: the
// fixed cost holds the lanes' wait for one another after each group, which
// grows with the load (on one thread, free of that wait, it is 0.5 us and
// the others 7 to 12 times these). The runs of equal entries that a shared
// high ends at once are 5 or 6 in every chain, so they are in the fixed
// cost. Before the chain is built only its size from the amounts is known:
// the rough time to solve it is `per_sized_state` for each of its sized
// states on each of the threads.
struct WorkWeights {
    double per_swept_state = 0.389;    // a state of a level it does not share, playing at it
    double per_stopped_state = 0.194;  // a state entered too deep to play
    double per_looped_high = 0.0583;   // a high that its shared levels reach
    double per_high = 1940;            // starting and settling it, the runs of equal entries
    double per_sized_state = 0.867;    // the rough time, by the sizing's states
};
inline constexpr WorkWeights work_weights;

// What the high `high_index` does, counted from the chain's structure.
struct HighWork {
    std::int64_t swept_states = 0;
    std::int64_t stopped_states = 0;
    std::int64_t looped_highs = 0;

    std::int64_t nanoseconds() const;
};
HighWork high_work(const Chain& chain, std::int64_t high_index);

// The work of every high of the chain; nothing once `stop` is requested
// (it looks every SolveStop::steps_between_looks highs).
std::optional<std::int64_t> chain_work(const Chain& chain, const SolveStop& stop);

}  // namespace morandel::odds
