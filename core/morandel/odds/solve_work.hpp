// The solve's work, high by high, in nanoseconds of one thread: what a
// high costs follows what it does, not how many states play at it. Beyond
// the levels it shares with the highs above (shared_levels.hpp) it sweeps
// the states that play at it; its shared part loops over the highs that
// those levels reach, one by one. The progress report counts this work, so
// that its pace is steady from the top high to the first.
#pragma once

#include <cstdint>
#include <optional>

namespace morandel::odds {

struct Chain;
class SolveStop;

// What one high costs on one thread of the machine on which the solver is
// developed (15 cores, x86-64, the Release build), in nanoseconds.
// Measured by `python3 bench/solve_progress.py --weights`, which times
// every high of chains of several shapes on one thread and fits these by
// least squares; it prints this block, to be pasted here after a change to
// the solve's loops. The runs of equal entries that a shared high ends at
// once are 5 or 6 in every chain, so they are in the fixed cost.
// Before the chain is built only its size from the amounts is known: the
// rough time to solve it is `per_sized_state` for each of its sized states
// on each of the threads.
struct WorkWeights {
    double per_swept_state = 5.2;   // a state of a level it does not share, playing at it
    double per_looped_high = 0.55;  // a high that its shared levels reach
    double per_high = 300;          // starting and settling it, the runs of equal entries
    double per_sized_state = 3.6;   // the solve's rough time, threads times seconds
};
inline constexpr WorkWeights work_weights;

// What the high `high_index` does, counted from the chain's structure.
struct HighWork {
    std::int64_t swept_states = 0;
    std::int64_t looped_highs = 0;

    std::int64_t nanoseconds() const;
};
HighWork high_work(const Chain& chain, std::int64_t high_index);

// The work of every high of the chain; nothing once `stop` is requested
// (it looks every SolveStop::steps_between_looks highs).
std::optional<std::int64_t> chain_work(const Chain& chain, const SolveStop& stop);

}  // namespace morandel::odds
