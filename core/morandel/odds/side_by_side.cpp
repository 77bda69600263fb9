/*
 * Runs the work on the caller's thread one cell after another, or, with at least two threads and
 * two cells, sizes the chains and splits them in two groups. The cells that fit the memory bound
 * are handed out through a shared counter to lanes that claim and return memory under a lock. The
 * others run once those lanes have joined, each with the caller's own limits. An error in the
 * first group is kept until the join, then thrown in place of the second group.
 */
#include <morandel/odds/side_by_side.hpp>

#include "chain_memory.hpp"
#include "high_solve.hpp"

#include <algorithm>
#include <exception>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>
#include <vector>

namespace morandel {

void work_side_by_side(std::size_t cells, const CellSize& size_of, const ExactOddsLimits& limits,
                       const std::atomic<bool>* stop, const CellWork& work) {
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    const std::size_t threads =
        std::min<std::size_t>(limits.lanes > 0 ? static_cast<std::size_t>(limits.lanes)
                                               : std::max(1U, std::thread::hardware_concurrency()),
                              cells);
    // One thread or at most one cell: nothing is sized, and an error leaves at once.
    if (threads < 2) {
        for (std::size_t index = 0; index < cells && !stopped(); ++index) {
            work(index, limits);
        }
        return;
    }
    std::vector<ChainSize> sizes;
    sizes.reserve(cells);
    for (std::size_t index = 0; index < cells; ++index) {
        sizes.push_back(size_of(index));
    }
    // Side by side, the largest first: every cell whose chain fits in the
    // bound beside the threads' workspaces (each as large as the largest
    // of those cells needs), started once the chains under way leave room
    // for it.
    std::vector<std::size_t> by_memory(sizes.size());
    std::iota(by_memory.begin(), by_memory.end(), 0);
    std::stable_sort(by_memory.begin(), by_memory.end(), [&](std::size_t one, std::size_t other) {
        return sizes[one].memory_bytes < sizes[other].memory_bytes;
    });
    const auto lane_of = [&](std::size_t index) {
        return odds::lane_bytes(static_cast<std::size_t>(sizes[index].progression_states),
                                CentsPlan::max_levels, odds::machine_block_highs());
    };
    std::vector<std::size_t> beside;
    std::size_t workspaces = 0;
    for (const std::size_t index : by_memory) {
        // With 4 threads, a 10 MB lane reserves 40 MB, and a later 5 MB lane leaves it at 40.
        // Under a 100 MB bound a 60 MB chain then fits and a 61 MB one does not.
        const std::size_t with_this = std::max(workspaces, threads * lane_of(index));
        // The first test keeps the unsigned subtraction in the second from wrapping. Chain sizes
        // ascend and the workspaces never shrink, so after one misfit no later cell can fit.
        if (with_this > limits.max_memory_bytes ||
            sizes[index].memory_bytes > limits.max_memory_bytes - with_this) {
            break;
        }
        workspaces = with_this;
        beside.push_back(index);
    }
    std::vector<std::size_t> alone(by_memory.begin() + static_cast<std::ptrdiff_t>(beside.size()),
                                   by_memory.end());
    std::stable_sort(beside.begin(), beside.end(), [&](std::size_t one, std::size_t other) {
        return sizes[one].states > sizes[other].states;
    });
    std::sort(alone.begin(), alone.end());
    std::mutex room_guard;
    // Each cell kept fits this room by itself, being no larger than the last one accepted, so a
    // wait for room can end once the others have given theirs back.
    std::size_t room = limits.max_memory_bytes - workspaces;
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_guard;
    std::optional<odds::SolvingTogether> together;
    if (!beside.empty()) {
        together.emplace(static_cast<int>(threads));
    }
    const auto take_cells = [&](int lane) {
        ExactOddsLimits shared = limits;
        shared.together = &*together;
        shared.together_lane = lane;
        for (std::size_t place = next++; place < beside.size() && !stopped(); place = next++) {
            const std::size_t index = beside[place];
            const std::size_t holding = sizes[index].memory_bytes;
            // Testing and taking the room under one lock keeps two lanes from claiming the same
            // bytes.
            together->lanes.help_until(lane, [&] {
                const std::lock_guard<std::mutex> lock(room_guard);
                if (holding > room) {
                    return false;
                }
                room -= holding;
                return true;
            });
            // An exception leaving a helper thread would end the program, and the room taken above
            // must be returned on failure too.
            try {
                work(index, shared);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failure_guard);
                failure = failure ? failure : std::current_exception();
                // No further place is handed out, while cells already taken still run.
                next = beside.size();
            }
            {
                const std::lock_guard<std::mutex> lock(room_guard);
                room += holding;
            }
            together->lanes.wake();
        }
        together->lanes.help_until_finished(lane);
    };
    // The caller is lane 0. The helpers join as the vector goes out of scope, so `failure` can
    // then be read without its lock.
    if (together) {
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < threads; ++helper) {
            helpers.emplace_back(take_cells, static_cast<int>(helper));
        }
        take_cells(0);
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    for (const std::size_t index : alone) {
        if (stopped()) {
            return;
        }
        work(index, limits);
    }
}

}  // namespace morandel
