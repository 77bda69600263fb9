#include <morandel/odds/side_by_side.hpp>

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morandel {

void work_side_by_side(std::span<const ChainSize> sizes, const ExactOddsLimits& limits,
                       const std::atomic<bool>* stop, const CellWork& work) {
    const std::size_t threads =
        std::min<std::size_t>(limits.lanes > 0 ? static_cast<std::size_t>(limits.lanes)
                                               : std::max(1U, std::thread::hardware_concurrency()),
                              sizes.size());
    std::vector<std::size_t> alone;
    std::vector<std::size_t> beside;
    for (std::size_t index = 0; index < sizes.size(); ++index) {
        const bool small = threads > 1 && sizes[index].states < chain_states_for_all_cores &&
                           sizes[index].memory_bytes <= limits.max_memory_bytes / threads;
        (small ? beside : alone).push_back(index);
    }
    const auto stopped = [stop] { return stop != nullptr && stop->load(); };
    std::atomic<std::size_t> next{0};
    std::exception_ptr failure;
    std::mutex failure_guard;
    const auto take_cells = [&] {
        ExactOddsLimits one_thread = limits;
        one_thread.lanes = 1;
        for (std::size_t place = next++; place < beside.size() && !stopped(); place = next++) {
            try {
                work(beside[place], one_thread);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(failure_guard);
                failure = failure ? failure : std::current_exception();
                next = beside.size();
            }
        }
    };
    {
        std::vector<std::jthread> helpers;
        for (std::size_t helper = 1; helper < std::min(threads, beside.size()); ++helper) {
            helpers.emplace_back(take_cells);
        }
        take_cells();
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
