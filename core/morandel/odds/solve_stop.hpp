// A request to stop a solve, seen by every lane and by every long loop of
// the build: made from another thread (the caller's flag, set on Ctrl+C),
// or on the solving thread when its progress report says to stop.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <vector>

namespace morandel::odds {

class SolveStop {
public:
    // `outside` may be null: then only the progress report stops the solve.
    explicit SolveStop(const std::atomic<bool>* outside) : outside_(outside) {}

    bool requested() const {
        return raised_.load(std::memory_order_relaxed) ||
               (outside_ != nullptr && outside_->load(std::memory_order_relaxed));
    }
    // At every `steps_between_looks`-th step of a long loop (step 0 too):
    // a look costs next to nothing, and a few milliseconds pass between
    // looks however large the chain.
    bool requested_at(std::size_t step) const {
        return step % steps_between_looks == 0 && requested();
    }
    void raise() { raised_.store(true, std::memory_order_relaxed); }

    static constexpr std::size_t steps_between_looks = std::size_t{1} << 16;

private:
    const std::atomic<bool>* outside_;
    std::atomic<bool> raised_{false};
};

// `values` made `count` copies of `value`, a run of elements at a time with
// a look at `stop` before each: the first touch of a large vector's pages
// takes about a second per GiB. False, the vector unfinished, once stopped.
template <class Value>
bool assign_unless_stopped(std::vector<Value>& values, std::size_t count, const Value& value,
                           const SolveStop& stop) {
    values.clear();
    values.reserve(count);
    while (values.size() < count) {
        if (stop.requested()) {
            return false;
        }
        values.insert(values.end(), std::min(count - values.size(), SolveStop::steps_between_looks),
                      value);
    }
    return true;
}

}  // namespace morandel::odds
