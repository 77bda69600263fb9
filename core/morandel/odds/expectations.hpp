// What is expected from an entry of the chain to the end of the session.
#pragma once

#include <morandel/odds/exact_odds.hpp>
#include <morandel/outcome.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace morandel::odds {

// What a solve keeps: the odds alone (the four ends, the spins and the
// gain), or the session's figures too (the fields below them). The odds
// are the same to the last bit either way: the further figures are sums
// of their own, and only they cost the longer loop.
enum class Answers { odds, session };

// The answers of a high as a solve of the odds alone keeps them. A
// smaller stride for the loops that read the answers of every high above.
struct OddsAnswers {
    double goal = 0;
    double lost = 0;
    double table_limit = 0;
    double tied = 0;
    double spins = 0;
    double gain = 0;  // E[X], X as below

    friend bool operator==(const OddsAnswers&, const OddsAnswers&) = default;
};

// From the start of a high's progression to the end of the session: the
// chances of the four ends, the spins still to play, the fresh
// progressions begun (this one included) and the amount staked, and the
// moments of X, the final balance less that high, in cents. An exit that
// moves the balance by `jump` cents to another high's start brings that
// high's X plus the jump: the jump and its square are counted where the
// exit is taken, and what the jump does to the other's moments
// (`add_moved`) where its answers are read.
struct Expectations : OddsAnswers {
    double gain_square = 0;  // E[X^2]
    // E[X, the session won] and E[X, the session lost]. The other ends
    // need none: a tie ends at the starting balance, and the table limit
    // takes the rest of the gain.
    double gain_won = 0;
    double gain_lost = 0;
    double progressions = 0;
    double wagered = 0;  // the stakes' sum, in cents

    friend bool operator==(const Expectations&, const Expectations&) = default;

    // `other` an OddsAnswers when only the odds are kept.
    template <Answers kept, class Answered = Expectations>
    void add(double share, const Answered& other) {
        goal += share * other.goal;
        lost += share * other.lost;
        table_limit += share * other.table_limit;
        tied += share * other.tied;
        spins += share * other.spins;
        gain += share * other.gain;
        if constexpr (kept == Answers::session) {
            gain_square += share * other.gain_square;
            gain_won += share * other.gain_won;
            gain_lost += share * other.gain_lost;
            progressions += share * other.progressions;
            wagered += share * other.wagered;
        }
    }

    // `other`'s answers reached by a move whose own terms (the jump in the
    // gain, its square) are counted already; `moved` is `share` times the
    // jump, in cents.
    template <Answers kept, class Answered = Expectations>
    void add_moved(double share, double moved, const Answered& other) {
        add<kept>(share, other);
        if constexpr (kept == Answers::session) {
            gain_square += 2 * moved * other.gain;
            gain_won += moved * other.goal;
            gain_lost += moved * other.lost;
        }
    }

    // A session ended so, `share` of it, with `jump_sum` the sum over it of
    // its chance times the jump of its last move (counted already in the
    // gain and its square). Without a branch or an indexed sum: the
    // solve's inner loop ends sessions at every other move, and a sum
    // through memory would wait on the one before.
    template <Answers kept>
    void end_moved(Outcome outcome, double share, double jump_sum) {
        const std::array<double, 4>& is = one_hot[static_cast<std::size_t>(outcome)];
        goal += share * is[0];
        lost += share * is[1];
        table_limit += share * is[2];
        tied += share * is[3];
        if constexpr (kept == Answers::session) {
            gain_won += jump_sum * is[0];
            gain_lost += jump_sum * is[1];
        }
    }

    // A session that stops `deficit` cents below the high, `share` of it.
    template <Answers kept>
    void stop_below(Outcome outcome, double share, double deficit) {
        const double moved = share * deficit;
        gain -= moved;
        if constexpr (kept == Answers::session) {
            gain_square += moved * deficit;
        }
        end_moved<kept>(outcome, share, -moved);
    }

    // By Outcome: 1 for it, 0 for the others.
    static constexpr std::array<std::array<double, 4>, 4> one_hot = {
        {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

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

// What a high keeps of its answers.
template <Answers kept>
using KeptAnswers = std::conditional_t<kept == Answers::odds, OddsAnswers, Expectations>;

template <Answers kept>
KeptAnswers<kept> kept_part(const Expectations& answers) {
    if constexpr (kept == Answers::odds) {
        return static_cast<const OddsAnswers&>(answers);  // the odds alone: their part
    } else {
        return answers;
    }
}

// The odds of a session from its start, whose answers these are, with the
// session's figures when they were kept.
ExactOdds odds_from_start(const Expectations& start, std::int64_t initial_balance, Answers kept);

}  // namespace morandel::odds
