/*
 * Lets lanes work on each other's groups under one mutex and one condition variable.
 * solve_in_groups opens a group that lives on its own stack, then loops in help_until: take hands
 * out a place under the lock, solve_taken solves it without the lock and counts it as ended under
 * it again. Once none of its calls is left, the group's own lane settles it and opens the next.
 */
#include "shared_lanes.hpp"

#include <algorithm>

namespace morandel::odds {

SharedLanes::Taken SharedLanes::take(Group* own) {
    const auto with_place = [](const Group* group) { return group->next < group->size; };
    Group* group = own != nullptr && with_place(own) ? own : nullptr;
    if (group == nullptr) {
        const auto open = std::find_if(open_.begin(), open_.end(), with_place);
        if (open == open_.end()) {
            return {};
        }
        group = *open;
    }
    const Taken taken{group, group->next};
    // `next` may pass `size`: a group of 10 taken 4 at once gives the places 0, 4 and 8 and leaves
    // `next` at 12.
    group->next += group->at_once;
    if (!with_place(group)) {
        open_.erase(std::find(open_.begin(), open_.end(), group));
    }
    return taken;
}

void SharedLanes::solve_taken(const Taken& taken, int lane) {
    Group& group = *taken.group;
    std::exception_ptr failure;
    // The lane may be helping another solve, so the exception is kept for the group's own lane,
    // which throws it again.
    try {
        (*group.solve)(lane, taken.place, group.top);
    } catch (...) {
        failure = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    // Only the first failure is kept, and it drops the places not yet taken. With 10 highs, 4 at
    // once and the call at place 0 failing while `next` is 4, (10 - 4 + 3) / 4 = 2 calls are
    // dropped, so `unfinished` goes from 3 to 1 and this call's own end below makes it 0.
    if (failure && !group.failure) {
        group.failure = failure;
        // The group's other places are not taken.
        group.unfinished -= (group.size - group.next + group.at_once - 1) / group.at_once;
        group.next = group.size;
        open_.erase(std::remove(open_.begin(), open_.end(), &group), open_.end());
    }
    // The last use of the group: once `unfinished` is 0 and the lock is free, its lane may return
    // and the group is gone.
    if (--group.unfinished == 0) {
        changed_.notify_all();
    }
}

bool SharedLanes::solve_in_groups(int lane, std::int64_t highs, std::int64_t at_once,
                                  const SolveInGroup& solve, const SettleGroup& settle,
                                  std::int64_t group_highs) {
    for (std::int64_t group_top = highs - 1; group_top >= 0; group_top -= group_highs) {
        Group group;
        group.solve = &solve;
        group.top = group_top;
        group.size = std::min(group_highs, group_top + 1);
        group.at_once = at_once;
        group.unfinished = (group.size + at_once - 1) / at_once;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            // Taken out of open_ with its last place, before it ends here.
            open_.push_back(&group);  // cppcheck-suppress danglingLifetime
            changed_.notify_all();
        }
        // Its own places first, then the others' until its own have ended:
        // once none is left to take and none is under way, no lane holds it.
        help_until(lane, &group, [&] { return group.unfinished == 0; });
        // Read without the lock: `unfinished` was seen at 0 under it, so no lane writes to the
        // group any more.
        if (group.failure) {
            std::rethrow_exception(group.failure);
        }
        if (!settle(group_top, group.size)) {
            return false;
        }
    }
    return true;
}

void SharedLanes::help_until(int lane, Group* own, const std::function<bool()>& ready) {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!ready()) {
        const Taken taken = take(own);
        // Waiting gives up the lock, and a wake for nothing only leads round the loop to ask
        // `ready` again.
        if (taken.group == nullptr) {
            changed_.wait(lock);
            continue;
        }
        lock.unlock();
        solve_taken(taken, lane);
        lock.lock();
    }
}

void SharedLanes::wake() {
    // Taken although nothing is written here: a lane that has just found `ready` false holds the
    // lock until it waits, so the notice cannot fall between the two and be lost.
    const std::lock_guard<std::mutex> lock(mutex_);
    changed_.notify_all();
}

void SharedLanes::help_until_finished(int lane) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // The lane counts itself, so with 4 lanes the fourth call lets all of them go; a lane that
        // never called would hold the others here.
        ++finished_;
        changed_.notify_all();
    }
    // Then no lane opens a group any more.
    help_until(lane, [&] { return finished_ == lanes_; });
}

bool solve_in_groups_on(SharedLanes* shared, int lane, std::int64_t highs, int lanes,
                        std::int64_t at_once, const SolveInGroup& solve, const SettleGroup& settle,
                        std::int64_t group_highs) {
    return shared != nullptr
               ? shared->solve_in_groups(lane, highs, at_once, solve, settle, group_highs)
               : solve_in_groups(highs, lanes, at_once, solve, settle, group_highs);
}

}  // namespace morandel::odds
