// Lanes (threads) that several solves share: each solve runs on a lane of
// its own, its groups of highs in turn as solve_in_groups runs them, and a
// lane that would wait (for the rest of its group, or with no solve left)
// takes places of any lane's open group instead. So a solve keeps its
// groups, its settling and its answers, while no lane waits as long as
// some group has places left.
#pragma once

#include "group_schedule.hpp"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

namespace morandel::odds {

class SharedLanes {
public:
    explicit SharedLanes(int lanes) : lanes_(lanes) {}

    int lanes() const { return lanes_; }

    // As solve_in_groups, on the calling lane `lane`: `solve` may be called
    // on any lane, each call with that lane's number.
    bool solve_in_groups(int lane, std::int64_t highs, std::int64_t at_once,
                         const SolveInGroup& solve, const SettleGroup& settle,
                         std::int64_t group_highs = highs_per_group);

    // On lane `lane`, takes places of the open groups until `ready()`,
    // asked under the lanes' lock whenever the groups or wake() change.
    void help_until(int lane, const std::function<bool()>& ready) {
        help_until(lane, nullptr, ready);
    }
    // After what `ready` reads has changed.
    void wake();
    // Called once by each lane when it has no solve of its own left: it
    // takes places of the others' groups until every lane has called it.
    void help_until_finished(int lane);

private:
    struct Group {
        const SolveInGroup* solve = nullptr;
        std::int64_t top = 0;
        std::int64_t size = 0;
        std::int64_t at_once = 1;
        std::int64_t next = 0;        // the next place to take
        std::int64_t unfinished = 0;  // calls taken or to take that have not ended
        std::exception_ptr failure;   // the first that a call threw
    };
    struct Taken {
        Group* group = nullptr;
        std::int64_t place = 0;
    };

    // A place of `own` if it has one left, else of any open group; nothing
    // when none has. Under the lock.
    Taken take(Group* own);
    // help_until, taking the places of `own` first.
    void help_until(int lane, Group* own, const std::function<bool()>& ready);
    // Solves the place taken, then counts it as ended. Without the lock.
    void solve_taken(const Taken& taken, int lane);

    const int lanes_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Group*> open_;  // the groups with places left
    int finished_ = 0;          // lanes with no solve of their own left
};

// On the lanes of `shared`, from its lane `lane`, when it is given; else on
// `lanes` threads of its own, as solve_in_groups.
bool solve_in_groups_on(SharedLanes* shared, int lane, std::int64_t highs, int lanes,
                        std::int64_t at_once, const SolveInGroup& solve, const SettleGroup& settle,
                        std::int64_t group_highs = highs_per_group);

}  // namespace morandel::odds
