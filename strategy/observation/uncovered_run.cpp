#include "uncovered_run.hpp"

#include "../host_calls.hpp"
#include "../host_contract.hpp"
#include "../module_state.hpp"
#include "../winning_number.hpp"

#include <pyapi/imports.hpp>
#include <pyapi/containers.hpp>
#include <pyapi/object.hpp>

#include <morandel/odds/table_waits.hpp>

#include <cstdint>

namespace morandel {

namespace {

// The length of the run of uncovered numbers read since the last covered one.
class UncoveredRun {
public:
    explicit UncoveredRun(const ModuleState& state) : state_(&state) {}

    // False when `result` is covered, which ends the run.
    bool add(pyapi::handle result) {
        if (is_covered(result, *state_)) {
            length_ = 0;
            return false;
        }
        ++length_;
        return true;
    }

    bool reaches(pyapi::handle scan_times) const {
        return pyapi::equals(pyapi::integer(length_), scan_times);
    }

private:
    const ModuleState* state_;
    std::int64_t length_ = 0;
};

// The results that the table already shows, latest first, up to the first
// covered one.
void read_shown_results(const TableHost& host, pyapi::handle scan_times, UncoveredRun& run) {
    // range(1, scan_times + 1): the sum first, so that a count that is not
    // whole fails on the same operation, with the same error.
    const long long end = pyapi::count_of(pyapi::add(scan_times, pyapi::integer(1)));
    for (long long position = 1; position < end; ++position) {
        if (!run.add(winning_number(host, position))) {
            return;
        }
    }
}

// A chip of the smallest value on black, withdrawn a tenth of a second later.
void touch_black(const TableHost& host, const ScanArguments& given) {
    const pyapi::object chips = chip_values(host, given.currency);
    const pyapi::object smallest = pyapi::call(pyapi::module_global(host.module(), "min"), chips);
    host.call("click_at_base_unit", given.currency, smallest, given.balance, given.initial_balance,
              given.version);
    host.call("click_on_black");
    pause(host.module(), black_chip_pause);
    host.call("click_at_undo", given.balance, given.initial_balance);
}

}  // namespace

bool reads_only_changes(pyapi::handle casino) {
    return pyapi::equals(casino, pyapi::text(casino_reading_changes_only));
}

void wait_for_uncovered_run(pyapi::handle module, const ScanArguments& given) {
    const TableHost host(module, given.casino, given.table);
    UncoveredRun run(state_of(module));
    const bool at_stake_us = reads_only_changes(given.casino);
    pyapi::object just_start = pyapi::object::borrow(given.just_start.ptr());
    host.call("save_last_results");
    for (;;) {
        host.call("can_I_bet");
        const pyapi::object difference = host.call("is_there_a_difference");
        // Only a changed list counts at Stake_us, measured from the last change.
        const bool changed = at_stake_us && pyapi::truth(difference);
        if (changed) {
            host.call("save_last_results");
        }
        const bool starting = pyapi::equals(just_start, Py_True);
        if (starting && !at_stake_us) {
            read_shown_results(host, given.scan_times, run);
        } else if (starting || changed || !at_stake_us) {
            run.add(winning_number(host, 1));
        }
        if (starting) {
            just_start = pyapi::object::borrow(Py_False);
        }
        if (run.reaches(given.scan_times)) {
            return;
        }
        if (!at_stake_us) {
            touch_black(host, given);
        }
        host.call("bet_time_closed");
    }
}

}  // namespace morandel
