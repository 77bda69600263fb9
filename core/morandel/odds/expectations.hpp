// What is expected from an entry of the chain to the end of the session.
#pragma once

#include <morandel/odds/exact_odds.hpp>
#include <morandel/outcome.hpp>

#include <cstdint>

namespace morandel::odds {

// The chances of the four ends, the spins still to play, and the final
// balance less the high of the progression that reaches the entry, in
// cents.
struct Expectations {
    double goal = 0;
    double lost = 0;
    double table_limit = 0;
    double tied = 0;
    double spins = 0;
    double gain = 0;

    friend bool operator==(const Expectations&, const Expectations&) = default;

    void add(double share, const Expectations& other) {
        goal += share * other.goal;
        lost += share * other.lost;
        table_limit += share * other.table_limit;
        tied += share * other.tied;
        spins += share * other.spins;
        gain += share * other.gain;
    }

    double& chance(Outcome outcome) {
        switch (outcome) {
        case Outcome::won:
            return goal;
        case Outcome::lost:
            return lost;
        case Outcome::table_limit:
            return table_limit;
        case Outcome::tied:
            break;
        }
        return tied;
    }
};

// A session that has ended, with this outcome.
inline Expectations ended(Outcome outcome) {
    Expectations answers;
    answers.chance(outcome) = 1;
    return answers;
}

// The odds of a session from its start, whose answers these are.
inline ExactOdds odds_from_start(const Expectations& start, std::int64_t initial_balance) {
    return {start.goal,  start.lost,  start.table_limit,
            start.tied,  start.spins, static_cast<double>(initial_balance) + start.gain};
}

}  // namespace morandel::odds
