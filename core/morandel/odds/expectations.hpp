// What is expected from an entry of the chain to the end of the session.
#pragma once

#include <morandel/odds/exact_odds.hpp>
#include <morandel/outcome.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>

namespace morandel::odds {

// What a solve keeps: the odds alone (the four ends, the spins and the
// gain), or the session's figures too (the fields below them). The odds
// are the same to the last bit either way: the further figures are sums
// of their own, and only they cost the longer loop.
enum class Answers { odds, session };

// How many fields a solve keeps for each high.
constexpr int kept_fields(Answers kept) { return kept == Answers::odds ? 6 : 11; }

// The answers of a high as a solve of the odds alone keeps them, in
// doubles, or in slots (slots.hpp) for highs solved in step. Their own
// column each in the entry table, so that the loops that read the answers
// of every high above read no more than the odds need.
template <class Value>
struct OddsSums {
    Value goal{};
    Value lost{};
    Value table_limit{};
    Value tied{};
    Value spins{};
    Value gain{};  // E[X], X as below

    // Every field in the order of the entry table's columns.
    template <class Visit>
    void each(const Visit& visit) {
        for (Value* field : {&goal, &lost, &table_limit, &tied, &spins, &gain}) {
            visit(*field);
        }
    }
};

// From the start of a high's progression to the end of the session: the
// chances of the four ends, the spins still to play, the fresh
// progressions begun (this one included) and the amount staked, and the
// moments of X, the final balance less that high, in cents. An exit that
// moves the balance by `jump` cents to another high's start brings that
// high's X plus the jump: the jump and its square are counted where the
// exit is taken, and what the jump does to the other's moments
// (`add_moved`) where its answers are read. `Share` is a double, or slots
// when `Value` is.
template <class Value>
struct Sums : OddsSums<Value> {
    Value gain_square{};  // E[X^2]
    // E[X, the session won] and E[X, the session lost]. The other ends
    // need none: a tie ends at the starting balance, and the table limit
    // takes the rest of the gain.
    Value gain_won{};
    Value gain_lost{};
    Value progressions{};
    Value wagered{};  // the stakes' sum, in cents

    template <class Visit>
    void each(const Visit& visit) {
        OddsSums<Value>::each(visit);
        for (Value* field : {&gain_square, &gain_won, &gain_lost, &progressions, &wagered}) {
            visit(*field);
        }
    }

    // `other` OddsSums when only the odds are kept. Without `in_proportion`,
    // the fields that are in proportion to the spins where every level is
    // played alike (fully_shared_in_proportion) are left out.
    template <Answers kept, bool in_proportion = true, class Share, class Answered>
    void add(Share share, const Answered& other) {
        this->goal += share * other.goal;
        this->lost += share * other.lost;
        this->table_limit += share * other.table_limit;
        this->tied += share * other.tied;
        this->spins += share * other.spins;
        this->gain += share * other.gain;
        if constexpr (kept == Answers::session) {
            gain_square += share * other.gain_square;
            gain_won += share * other.gain_won;
            gain_lost += share * other.gain_lost;
            if constexpr (in_proportion) {
                progressions += share * other.progressions;
                wagered += share * other.wagered;
            }
        }
    }

    // `other`'s answers reached by a move whose own terms (the jump in the
    // gain, its square) are counted already; `moved` is `share` times the
    // jump, in cents.
    template <Answers kept, bool in_proportion = true, class Share, class Answered>
    void add_moved(Share share, Share moved, const Answered& other) {
        add<kept, in_proportion>(share, other);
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
    template <Answers kept, class Share>
    void end_moved(Outcome outcome, Share share, Share jump_sum) {
        end_as<kept>(one_hot[static_cast<std::size_t>(outcome)], share, jump_sum);
    }

    // The same with `is` the ending's one_hot row, or a row of slots that
    // each hold their own ending's.
    template <Answers kept, class Share, class OneHot>
    void end_as(const std::array<OneHot, 4>& is, Share share, Share jump_sum) {
        this->goal += share * is[0];
        this->lost += share * is[1];
        this->table_limit += share * is[2];
        this->tied += share * is[3];
        if constexpr (kept == Answers::session) {
            gain_won += jump_sum * is[0];
            gain_lost += jump_sum * is[1];
        }
    }

    // A session that stops `deficit` cents below the high, `share` of it,
    // ended as `is` says (end_as).
    template <Answers kept, class Share, class OneHot>
    void stop_below(const std::array<OneHot, 4>& is, Share share, double deficit) {
        const Share moved = share * deficit;
        this->gain -= moved;
        if constexpr (kept == Answers::session) {
            gain_square += moved * deficit;
        }
        end_as<kept>(is, share, -moved);
    }

    // By Outcome: 1 for it, 0 for the others.
    static constexpr std::array<std::array<double, 4>, 4> one_hot = {
        {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}}};

    Value& chance(Outcome outcome) {
        switch (outcome) {
        case Outcome::won:
            return this->goal;
        case Outcome::lost:
            return this->lost;
        case Outcome::table_limit:
            return this->table_limit;
        case Outcome::tied:
            break;
        }
        return this->tied;
    }
};

using OddsAnswers = OddsSums<double>;
using Expectations = Sums<double>;

// A session that has ended, with this outcome.
inline Expectations ended(Outcome outcome) {
    Expectations answers;
    answers.chance(outcome) = 1;
    return answers;
}

// What a high keeps of its answers, in doubles or in slots.
template <Answers kept, class Value = double>
using KeptSums = std::conditional_t<kept == Answers::odds, OddsSums<Value>, Sums<Value>>;

template <Answers kept>
using KeptAnswers = KeptSums<kept>;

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
