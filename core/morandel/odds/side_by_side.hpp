// Several sessions' figures in one piece of work: the chains side by side,
// the largest first, each on a thread of its own that every other thread
// helps whenever it would wait (odds/shared_lanes.hpp), as many at once as
// the memory bound holds; the chains too large for that one after another,
// each on all cores. The answers are those of each chain solved alone.
#pragma once

#include <morandel/odds/session_figures.hpp>

#include <atomic>
#include <cstddef>
#include <functional>

namespace morandel {

// The work on cell `index` within `limits` (with the threads it shares
// for a cell solved beside others).
using CellWork = std::function<void(std::size_t index, const ExactOddsLimits& limits)>;

// The size of cell `index`'s chain, as size_exact_chain gives it on one
// lane: a cell solved beside others holds that, its threads' workspaces
// apart.
using CellSize = std::function<ChainSize(std::size_t index)>;

// Runs `work` for each of `cells` cells once, within `limits`, side by side
// when there are threads for more than one (then sized by `size_of` first);
// the first error that a cell's work throws is thrown here once the cells
// under way have ended. `stop`, set from another thread, ends the work that
// has not begun.
void work_side_by_side(std::size_t cells, const CellSize& size_of, const ExactOddsLimits& limits,
                       const std::atomic<bool>* stop, const CellWork& work);

}  // namespace morandel
