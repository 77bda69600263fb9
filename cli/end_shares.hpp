// The odds chart's panel of how the sessions end: under each base unit a
// bar of the share of each end (Won, Lost, Table Limit, Tied), a simulated
// candidate's ends other than Won as one share, with the panel's legend.
#pragma once

#include "odds_chart.hpp"

#include <functional>
#include <string>
#include <vector>

namespace morandel::cli {

// The panel from `top` down: each candidate's bar at x_of(its index),
// `bar_width` wide, and the legend under the bars from `left`.
struct EndSharesFrame {
    double left, top, bar_width;
    std::function<double(std::size_t)> x_of;
};

std::string end_shares_svg(const std::vector<ChartPoint>& points, const EndSharesFrame& frame);

// How tall the panel is, its legend included.
inline constexpr double end_shares_height = 58;

}  // namespace morandel::cli
