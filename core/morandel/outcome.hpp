// The four ends of a session, their names and the rule that tells them
// apart: the live session, the chain of the exact odds, the module's
// result and the command's columns all name an end through this.
#pragma once

#include <array>
#include <cstdint>

namespace morandel {

enum class Outcome : std::uint8_t { won, lost, table_limit, tied };

// In the order of the rule, which is also the order of every report.
inline constexpr std::array<Outcome, 4> outcomes = {Outcome::won, Outcome::lost,
                                                    Outcome::table_limit, Outcome::tied};

// The name the session records and reports: "Won", "Lost", "Table Limit", "Tied".
constexpr const char* outcome_name(Outcome outcome) {
    switch (outcome) {
    case Outcome::won:
        return "Won";
    case Outcome::lost:
        return "Lost";
    case Outcome::table_limit:
        return "Table Limit";
    case Outcome::tied:
        break;
    }
    return "Tied";
}

// What is known at the end of a session, once the stop tests have failed.
struct SessionEnd {
    bool goal_reached = false;      // balance >= initial_balance + goal
    bool below_loss_floor = false;  // the next stake no longer fits above the loss floor
    bool at_start = false;          // balance == initial_balance
};

// The first rule that holds: the goal reached, "Won"; the next stake not
// covered with the balance away from its start, "Lost"; the stake beyond
// the table limit, "Table Limit"; otherwise "Tied". `over_table_limit()` is
// asked only when neither of the first two holds (at a live table it
// compares the host's value, which may raise).
template <class OverTableLimit>
Outcome outcome_of(const SessionEnd& end, OverTableLimit&& over_table_limit) {
    if (end.goal_reached) {
        return Outcome::won;
    }
    if (end.below_loss_floor && !end.at_start) {
        return Outcome::lost;
    }
    return over_table_limit() ? Outcome::table_limit : Outcome::tied;
}

}  // namespace morandel
