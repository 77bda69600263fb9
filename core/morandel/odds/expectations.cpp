#include "expectations.hpp"

#include <algorithm>
#include <cmath>

namespace morandel::odds {

ExactOdds odds_from_start(const Expectations& start, std::int64_t initial_balance, Answers kept) {
    const auto initial = static_cast<double>(initial_balance);
    ExactOdds odds{start.goal,  start.lost,           start.table_limit, start.tied,
                   start.spins, initial + start.gain, std::nullopt};
    if (kept == Answers::odds) {
        return odds;
    }
    SessionDetail& detail = odds.detail.emplace();
    detail.expected_progressions = start.progressions;
    detail.expected_wagered_cents = start.wagered;
    // The moments are of the final balance less the start, so that the
    // variance is not the difference of two squares of the balance.
    detail.final_sd_cents = std::sqrt(std::max(start.gain_square - start.gain * start.gain, 0.0));
    // A tie ends at the starting balance, the table limit with the rest.
    const std::array<double, 4> gain_by_end = {start.gain_won, start.gain_lost,
                                               start.gain - start.gain_won - start.gain_lost, 0};
    for (const Outcome outcome : outcomes) {
        const auto end = static_cast<std::size_t>(outcome);
        const double chance = odds.probability(outcome);
        if (chance > 0) {
            detail.final_cents_by_end[end] = initial + gain_by_end[end] / chance;
        }
    }
    return odds;
}

}  // namespace morandel::odds
