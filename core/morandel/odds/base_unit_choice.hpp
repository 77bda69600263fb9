// The best base unit of a table by the exact odds: every candidate that
// counts solved at the table's limit (simulated where its chain is beyond
// the memory bound), the first of the highest chances of the goal chosen,
// and the simulated candidates that cannot be told apart from it marked,
// by the rules of best_choice.hpp. The module and the command only convert
// what they are given and present the answer; a table of choices over
// several goals and max losses asks for all of them in one call.
#pragma once

#include <morandel/money.hpp>
#include <morandel/odds/position_limit.hpp>
#include <morandel/odds/session_figures.hpp>

#include <atomic>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace morandel {

// The amounts of a session as the player gives them, before any rounding:
// what a candidate is compared with.
struct GivenAmounts {
    Money initial_balance;
    Money goal;
    Money max_loss;
};

// The session's amounts for `base_unit`: the given ones rounded by round2,
// as the session rounds them (without a base unit, one not read: 0).
SessionAmounts rounded_amounts(const GivenAmounts& amounts, Money base_unit = Money::whole(0));

struct CandidateOdds {
    std::optional<SessionFigures> figures;  // none for a candidate that does not count
    bool near_best = false;                 // simulated, within two standard errors of the best
    double milliseconds = 0;                // how long its figures took

    // 0 for a candidate that does not count.
    double goal_probability() const { return figures ? figures->goal_probability() : 0.0; }
};

struct BaseUnitChoice {
    std::vector<CandidateOdds> candidates;  // in the candidates' order
    // The first of the highest chances of the goal among the candidates
    // that count; the first candidate when none counts.
    std::size_t best = 0;
    std::size_t sharing_best = 0;  // candidates with the best's chance, itself included
    // The first candidate that counts but cannot be played, and why; then
    // nothing was solved.
    std::optional<std::pair<std::size_t, Unplayable>> unplayable;
    bool stopped = false;  // the stop flag was set: the figures are of no use
};

// The watch of candidate `index`'s work, asked on the working thread as
// that work begins.
using CandidateWatch = std::function<FiguresWatch(std::size_t index)>;

// The choice among `candidates` in their order: each the base unit as the
// session plays it, or none for one that does not count (the admissibility
// rule as the caller compares). `amounts` are rounded as the session rounds
// them (their base unit is not read). Every candidate that counts is found
// playable before any is solved. `stop`, set from another thread, ends the
// work.
BaseUnitChoice choose_base_unit(const SessionAmounts& amounts,
                                std::span<const std::optional<Money>> candidates,
                                const TableLimits& table, const ExactOddsLimits& limits,
                                const std::atomic<bool>* stop, const CandidateWatch& watch = {});

// The choices of several sessions' amounts at one table in one piece of
// work, each as choose_base_unit above chooses it: every candidate of
// every choice found playable before any is solved, then the cells solved
// side by side where their chains are small (side_by_side.hpp).
struct ChoiceAsked {
    SessionAmounts amounts;
    std::vector<std::optional<Money>> candidates;
};
// `cell_solved`, when given, is called after each candidate's work, on the
// thread that did it.
std::vector<BaseUnitChoice> choose_base_units(std::span<const ChoiceAsked> asked,
                                              const TableLimits& table,
                                              const ExactOddsLimits& limits,
                                              const std::atomic<bool>* stop,
                                              const std::function<void()>& cell_solved = {});

// Whether a candidate counts for the amounts as given, by the
// admissibility rule on the core's amounts.
bool counts_for(const GivenAmounts& amounts, Money base_unit);

// The same for the amounts as given: a candidate counts by counts_for,
// and the amounts are rounded_amounts.
BaseUnitChoice choose_base_unit(const GivenAmounts& amounts, std::span<const Money> base_units,
                                const TableLimits& table, const ExactOddsLimits& limits,
                                const std::atomic<bool>* stop, const CandidateWatch& watch = {});

}  // namespace morandel
