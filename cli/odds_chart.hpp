// An SVG chart of the exact odds per base unit: the probability of reaching
// the goal (left scale) and the expected loss (right scale).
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
};

std::string odds_chart_svg(const std::vector<ChartPoint>& points, const std::string& title);

}  // namespace morandel::cli
