/*
 * Turns the candidates and their odds into one chart point each, adds a heading with the session's
 * amounts, and writes the chart as SVG. Fractions become percentages on the way, and the loss
 * error goes from cents to money. The candidate lists of the configuration and of the choice run
 * in parallel, so one index reads the base unit from the first and its odds from the second.
 */
#include "best_report.hpp"
#include "chart_layout.hpp"
#include "odds_chart.hpp"
#include "report_text.hpp"
#include "session_odds.hpp"

namespace morandel::cli {

void write_best_chart(const std::string& file, const BestConfiguration& configuration,
                      const BaseUnitChoice& choice) {
    std::vector<ChartPoint> points;
    points.reserve(choice.candidates.size());
    for (std::size_t index = 0; index < choice.candidates.size(); ++index) {
        const CandidateOdds& candidate = choice.candidates[index];
        ChartPoint& point = points.emplace_back();
        point.base_unit = amount_text(configuration.candidates[index]);
        point.goal_percent = 100 * candidate.goal_probability();
        point.expected_loss = expected_loss(configuration.amounts, candidate);
        point.best = index == choice.best;
        point.near_best = candidate.near_best;
        if (candidate.figures && candidate.figures->exact) {
            const ExactOdds& odds = *candidate.figures->exact;
            // Set for an exact solve only. Slot i holds the percentage of outcomes[i], so a
            // probability of 0.25 is stored as 25.
            point.end_percent.emplace();
            for (std::size_t end = 0; end < outcomes.size(); ++end) {
                (*point.end_percent)[end] = 100 * odds.probability(outcomes[end]);
            }
        }
        if (candidate.figures && candidate.figures->simulated) {
            const SimulatedEstimate& estimate = *candidate.figures->simulated;
            point.goal_error = 100 * estimate.goal_standard_error();
            point.loss_error = estimate.final_standard_error() / 100;  // cents to money
        }
    }
    ChartHeading heading;
    heading.balance = amount_text(configuration.amounts.initial_balance);
    heading.goal = amount_text(configuration.amounts.goal);
    heading.max_loss = amount_text(configuration.amounts.max_loss);
    if (const std::optional<HostTable>& table = configuration.table) {
        heading.table = table->casino + " / " + table->table;
        heading.currency = table->currency;
    }
    if (const std::optional<Money>& max_corner = configuration.table_limits.max_corner) {
        heading.max_corner = amount_text(*max_corner);
    }
    const CandidateOdds& best = choice.candidates[choice.best];
    // The best has the highest chance, so when it is under 0.0001, which is 0.01 %, every
    // candidate is. 0.00005 adds the text; 0.0001 itself does not.
    if (best.goal_probability() < 0.0001) {
        heading.none_wins = none_wins_text(configuration, best);
    }
    write_svg(file, odds_chart_svg(points, heading));
}

}  // namespace morandel::cli
