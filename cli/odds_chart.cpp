#include "odds_chart.hpp"

#include "command_line.hpp"

#include <algorithm>
#include <cmath>

namespace morandel::cli {

namespace {

constexpr double width = 840, height = 440;
constexpr double left = 80, right = 80, top = 70, bottom = 70;
constexpr double plot_width = width - left - right, plot_height = height - top - bottom;
constexpr int ticks = 5;
const char* const goal_colour = "#1f5fa8";
const char* const loss_colour = "#c8501e";

std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// The smallest of 1, 2, 5 times a power of ten that the top tick can take.
double scale_top(double largest) {
    if (largest <= 0) {
        return 1;
    }
    const double power = std::pow(10, std::floor(std::log10(largest / ticks)));
    for (const double step : {1.0, 2.0, 5.0, 10.0}) {
        if (step * power * ticks >= largest) {
            return step * power * ticks;
        }
    }
    return 10 * power * ticks;
}

// One series: a line through the points that have a value, and a marker on each.
std::string series(const std::vector<std::pair<double, double>>& points, const char* colour) {
    std::string svg;
    if (points.size() > 1) {
        svg += format("<polyline fill=\"none\" stroke=\"%s\" stroke-width=\"2\" points=\"", colour);
        for (const auto& [x, y] : points) {
            svg += format("%.1f,%.1f ", x, y);
        }
        svg += "\"/>\n";
    }
    for (const auto& [x, y] : points) {
        svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"4\" fill=\"%s\"/>\n", x, y, colour);
    }
    return svg;
}

}  // namespace

std::string odds_chart_svg(const std::vector<ChartPoint>& points, const std::string& title) {
    double largest_loss = 0;
    for (const ChartPoint& point : points) {
        largest_loss = std::max(largest_loss, point.expected_loss.value_or(0));
    }
    const double loss_top = scale_top(largest_loss);
    const double bottom_y = top + plot_height;
    const auto x_of = [&](std::size_t index) {
        const auto count = static_cast<double>(points.size());
        return left + (static_cast<double>(index) + 0.5) * plot_width / count;
    };
    std::string svg = format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"12\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n"
        "<text x=\"%.0f\" y=\"28\" text-anchor=\"middle\" font-size=\"14\">%s</text>\n",
        width, height, width, height, width / 2, escaped(title).c_str());
    svg += format("<text x=\"%.0f\" y=\"50\" fill=\"%s\">&#9679; probability of reaching the goal "
                  "(%%, left)</text>\n<text x=\"%.0f\" y=\"50\" fill=\"%s\" text-anchor=\"end\">"
                  "&#9679; expected loss (right)</text>\n",
                  left, goal_colour, width - right, loss_colour);
    for (int tick = 0; tick <= ticks; ++tick) {
        const double y = bottom_y - plot_height * tick / ticks;
        svg += format("<line x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" stroke=\"#ddd\"/>\n"
                      "<text x=\"%.0f\" y=\"%.1f\" text-anchor=\"end\" fill=\"%s\">%g</text>\n"
                      "<text x=\"%.0f\" y=\"%.1f\" fill=\"%s\">%g</text>\n",
                      left, y, width - right, y, left - 8, y + 4, goal_colour,
                      100.0 * tick / ticks, width - right + 8, y + 4, loss_colour,
                      loss_top * tick / ticks);
    }
    svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" "
                  "stroke=\"#444\"/>\n<text x=\"%.0f\" y=\"%.0f\" text-anchor=\"middle\">base "
                  "unit</text>\n",
                  left, top, plot_width, plot_height, left + plot_width / 2, height - 20);
    std::vector<std::pair<double, double>> goal_points;
    std::vector<std::pair<double, double>> loss_points;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const ChartPoint& point = points[index];
        const double x = x_of(index);
        svg += format("<text x=\"%.1f\" y=\"%.0f\" text-anchor=\"middle\">%s</text>\n", x,
                      bottom_y + 18, escaped(point.base_unit).c_str());
        const double goal_y = bottom_y - plot_height * point.goal_percent / 100;
        goal_points.emplace_back(x, goal_y);
        if (point.best) {
            svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"8\" fill=\"none\" stroke=\"%s\" "
                          "stroke-width=\"2\"/>\n<text x=\"%.1f\" y=\"%.1f\" "
                          "text-anchor=\"middle\" fill=\"%s\">best %.2f %%</text>\n",
                          x, goal_y, goal_colour, x, goal_y - 14, goal_colour, point.goal_percent);
        }
        if (point.expected_loss) {
            loss_points.emplace_back(x, bottom_y - plot_height * *point.expected_loss / loss_top);
        }
    }
    svg += series(goal_points, goal_colour) + series(loss_points, loss_colour) + "</svg>\n";
    return svg;
}

}  // namespace morandel::cli
