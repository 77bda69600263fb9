/*
 * Words where a candidate's sessions end when they miss the goal. The likeliest of three ends is
 * picked from the exact odds and described with its share and, where there is one, its amount. The
 * suffix and the sentence for a hopeless best are built on that text and do without it when the
 * figures are not exact.
 */
#include "best_report.hpp"
#include "report_text.hpp"

#include <morandel/settlement.hpp>

#include <algorithm>
#include <cmath>

namespace morandel::cli {

std::optional<std::string> where_sessions_end(const BestConfiguration& configuration,
                                              const CandidateOdds& candidate) {
    if (!candidate.figures || !candidate.figures->exact) {
        return std::nullopt;  // a simulation tells the goal from the rest only
    }
    const ExactOdds& odds = *candidate.figures->exact;
    const std::array ends = {Outcome::lost, Outcome::table_limit, Outcome::tied};
    // Outcome::won is not compared, so the share named here can be a minority of the sessions. On
    // equal probabilities max_element keeps the first: lost, then table_limit, then tied.
    const Outcome end = *std::max_element(ends.begin(), ends.end(), [&](Outcome a, Outcome b) {
        return odds.probability(a) < odds.probability(b);
    });
    const GivenAmounts& amounts = configuration.amounts;
    std::string place;
    if (end == Outcome::lost) {
        place = "at the loss floor of " +
                amount_text(loss_floor(round2(amounts.initial_balance), round2(amounts.max_loss)));
    } else if (end == Outcome::table_limit) {
        const std::optional<Money>& max_corner = configuration.table_limits.max_corner;
        place = "at the table limit" + (max_corner ? " of " + amount_text(*max_corner) : "");
    } else {
        place = "at the start, the first stake not fitting above the loss floor";
    }
    // The share is rounded to a whole percent: 0.996 reads as "about 100 %".
    return format("about %.0f %% of sessions end ", 100 * odds.probability(end)) + place;
}

std::string ends_suffix(const BestConfiguration& configuration, const CandidateOdds& candidate) {
    const std::optional<std::string> ends = where_sessions_end(configuration, candidate);
    return ends ? "; " + *ends : "";
}

// Any chance above 0 gets the second wording, so the caller has to check the 0.01 % bound first.
std::string none_wins_text(const BestConfiguration& configuration, const CandidateOdds& best) {
    return std::string(best.goal_probability() == 0 ? "every candidate is at 0 %"
                                                    : "every candidate is below 0.01 %") +
           ends_suffix(configuration, best);
}

}  // namespace morandel::cli
