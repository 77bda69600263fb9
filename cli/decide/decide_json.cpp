/*
 * Writes all decided cells as one JSON report on standard output. print_decide_json walks the
 * pairs and the base units by index, and cell_json turns each cell into a row from its figures and
 * from the costs that DecidedCells works out. A figure that a cell does not have is written as
 * null, so the rows all carry the same keys and a reader need not test for a missing one.
 */
#include "decide_report.hpp"
#include "report_text.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <optional>

namespace morandel::cli {

namespace {

nlohmann::json optional_json(const std::optional<double>& value) {
    return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

// One cell with Morandel_Exact_Decision's keys, its ends in per cent.
nlohmann::json cell_json(const DecidedCells& decided, std::size_t pair, std::size_t unit) {
    const CandidateOdds& cell = decided.pairs[pair].cells[unit];
    const SessionFigures& figures = *cell.figures;
    const std::optional<ExactOdds>& exact = figures.exact;
    nlohmann::json row = {{"goal", amount_json(decided.goal_of(pair))},
                          {"max_loss", amount_json(decided.max_loss_of(pair))},
                          {"base_unit", amount_json(decided.configuration.base_units[unit])}};
    // A simulated cell has a chance for Won alone. The other ends are null there, since 0 would
    // read as impossible. Chances become per cents: 0.25 is written as 25.
    for (const Outcome outcome : outcomes) {
        row[outcome_name(outcome)] = exact ? nlohmann::json(100 * exact->probability(outcome))
                                     : outcome == Outcome::won
                                         ? nlohmann::json(100 * figures.goal_probability())
                                         : nlohmann::json(nullptr);
    }
    row["method"] = exact ? "exact" : "simulated";
    const SessionCosts costs = decided.costs(cell);
    row["expected_final_balance"] = costs.expected_final_balance;
    row["expected_loss"] = costs.expected_loss;
    row["expected_wagered"] = optional_json(costs.expected_wagered);
    row["expected_spins"] = figures.expected_spins();
    row["expected_progressions"] = optional_json(costs.expected_progressions);
    row["expected_waiting_spins"] = optional_json(costs.expected_waiting_spins);
    row["expected_hours"] = optional_json(costs.expected_hours);
    row["final_balance_sd"] = costs.final_balance_sd;
    nlohmann::json by_end = nlohmann::json::object();
    for (const Outcome outcome : outcomes) {
        // The mean balance given an end needs the exact solution with its detail, and may be
        // absent even then; each of these cases ends as null. The figure is in cents, so 12550 is
        // written as 125.5.
        const std::optional<double> given =
            exact && exact->detail ? exact->detail->final_cents_given(outcome) : std::nullopt;
        by_end[outcome_name(outcome)] =
            optional_json(given ? std::optional(*given / 100) : std::nullopt);
    }
    row["final_balance_by_end"] = by_end;
    row["best"] = unit == decided.pairs[pair].best;
    return row;
}

}  // namespace

void print_decide_json(const DecidedCells& decided) {
    nlohmann::json rows = nlohmann::json::array();
    for (std::size_t pair = 0; pair < decided.pairs.size(); ++pair) {
        for (std::size_t unit = 0; unit < decided.configuration.base_units.size(); ++unit) {
            // The rows follow the pair order of DecidedCells, base units turning fastest. With 3
            // max losses, pair 4 is the second goal (4 / 3 = 1) with the second max loss (4 % 3 =
            // 1).
            rows.push_back(cell_json(decided, pair, unit));
        }
    }
    const nlohmann::json report = {{"rows", rows}, {"expected_result", every_choice_loses}};
    std::printf("%s\n", report.dump(2).c_str());
}

}  // namespace morandel::cli
