#include "group_schedule.hpp"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morandel::odds {

namespace {

// One group at a time on every lane: the lanes meet at the barrier before
// a group and after it; the helpers wait at the first between groups.
class GroupLanes {
public:
    GroupLanes(int lanes, std::int64_t at_once, const SolveInGroup& solve)
        : solve_(solve), at_once_(at_once), step_(lanes) {
        try {
            for (int lane = 1; lane < lanes; ++lane) {
                helpers_.emplace_back([this, lane] { help(lane); });
            }
        } catch (...) {
            // The lanes never started leave the barrier, so that the
            // started ones can be released and joined.
            for (auto lane = static_cast<int>(helpers_.size()) + 1; lane < lanes; ++lane) {
                step_.arrive_and_drop();
            }
            stop();
            throw;
        }
    }
    GroupLanes(const GroupLanes&) = delete;
    GroupLanes& operator=(const GroupLanes&) = delete;
    // Between groups, so every helper waits at the barrier.
    ~GroupLanes() { stop(); }

    // The group's highs on all lanes; the first exception thrown on any.
    void solve_group(std::int64_t group_top, std::int64_t group_size) {
        group_top_ = group_top;
        group_size_ = group_size;
        next_in_group_ = 0;
        step_.arrive_and_wait();
        take_highs(0);
        step_.arrive_and_wait();
        if (failure_) {
            std::rethrow_exception(failure_);
        }
    }

private:
    void help(int lane) {
        for (;;) {
            step_.arrive_and_wait();
            if (finished_) {
                return;
            }
            take_highs(lane);
            step_.arrive_and_wait();
        }
    }

    // Every lane takes the group's highs `at_once_` at a time from the top.
    void take_highs(int lane) {
        try {
            for (std::int64_t place = next_in_group_.fetch_add(at_once_); place < group_size_;
                 place = next_in_group_.fetch_add(at_once_)) {
                solve_(lane, place, group_top_);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failure_mutex_);
            if (!failure_) {
                failure_ = std::current_exception();
            }
            next_in_group_ = group_size_;  // the other lanes take no further high
        }
    }

    void stop() {
        if (helpers_.empty()) {
            return;
        }
        finished_ = true;
        step_.arrive_and_wait();
        for (std::thread& helper : helpers_) {
            helper.join();
        }
        helpers_.clear();
    }

    const SolveInGroup& solve_;
    const std::int64_t at_once_;
    std::barrier<> step_;
    std::vector<std::thread> helpers_;
    // Written by the calling thread between the barriers, read after them.
    std::int64_t group_top_ = 0;
    std::int64_t group_size_ = 0;
    bool finished_ = false;
    std::atomic<std::int64_t> next_in_group_{0};
    std::mutex failure_mutex_;
    std::exception_ptr failure_;
};

}  // namespace

bool solve_in_groups(std::int64_t highs, int lanes, std::int64_t at_once, const SolveInGroup& solve,
                     const SettleGroup& settle, std::int64_t group_highs) {
    GroupLanes group_lanes(lanes, at_once, solve);
    for (std::int64_t group_top = highs - 1; group_top >= 0; group_top -= group_highs) {
        const std::int64_t group_size = std::min(group_highs, group_top + 1);
        group_lanes.solve_group(group_top, group_size);
        if (!settle(group_top, group_size)) {
            return false;
        }
    }
    return true;
}

}  // namespace morandel::odds
