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
// one (here within 1.14 times it, at load averages of 9 to 11); it prints
// this block, to be pasted here after a change to the solve's loops. Its
// least-squares fit, with a block of 8 highs in step on each thread, gave
// 0.149 a swept state, 0.056 a stopped one, 0.025 a looped high and 1.8 us
// a high: the fixed cost holds the lanes' wait for one another after each
// group, which grows with the load. The runs of equal entries that a
// shared high ends at once are 5 or 6 in every chain, so they are in the
// fixed cost. Before the chain is built only its size from the amounts is
// known: the rough time to solve it is `per_sized_state` for each of its
// sized states on each of the threads.
struct WorkWeights {
    double per_swept_state = 0.149;     // a state of a level it does not share, playing at it
    double per_stopped_state = 0.0149;  // a state entered too deep to play
    double per_looped_high = 0.0224;    // a high that its shared levels reach
    double per_high = 1790;             // starting and settling it, the runs of equal entries
    double per_sized_state = 0.533;     // the rough time, by the sizing's states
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
