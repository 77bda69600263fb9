// An SVG chart of the odds per base unit: the probability of reaching the
// goal (left scale) and the expected loss (right scale), a simulated
// candidate drawn apart from the exact ones, with its standard error, the
// best ringed above everything and the simulated ones not told apart from it
// ringed dashed; under the base units the share of each end per candidate.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace morandel::cli {

struct ChartPoint {
    std::string base_unit;
    double goal_percent = 0;
    std::optional<double> expected_loss;  // nothing for a base unit not played
    bool best = false;
    // The standard errors of a simulated candidate's figures (of goal_percent,
    // in points, and of expected_loss); nothing for an exact one.
    std::optional<double> goal_error;
    std::optional<double> loss_error;
    bool near_best = false;  // simulated, within two standard errors of the best
    // Each end's share in %, in the order of `outcomes` (Won first), where the
    // figures tell the ends apart (exact); a simulation tells Won from the
    // rest only, and a base unit not played has none.
    std::optional<std::array<double, 4>> end_percent;
};

// What the title says: the amounts as the command writes them, and the table
// (casino / table) with its currency and corner-bet limit when one is given.
struct ChartHeading {
    std::string balance, goal, max_loss;
    std::string table;     // empty without a table
    std::string currency;  // empty without a table
    std::optional<std::string> max_corner;
    // Why nothing wins, when no candidate reaches 0.01 %: where most sessions end.
    std::optional<std::string> none_wins;
};

std::string odds_chart_svg(const std::vector<ChartPoint>& points, const ChartHeading& heading);

}  // namespace morandel::cli
