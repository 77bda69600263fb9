// An SVG chart of the odds per base unit: the probability of reaching the
// goal (left scale) and the expected loss (right scale), a simulated
// candidate drawn apart from the exact ones, with its standard error.
#pragma once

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
};

// What the title says: the amounts as the command writes them, and the table
// (casino / table) with its currency and corner-bet limit when one is given.
struct ChartHeading {
    std::string balance, goal, max_loss;
    std::string table;     // empty without a table
    std::string currency;  // empty without a table
    std::optional<std::string> max_corner;
};

std::string odds_chart_svg(const std::vector<ChartPoint>& points, const ChartHeading& heading);

}  // namespace morandel::cli
