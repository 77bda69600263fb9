// The picture of `morandel decide --svg`: above, the best base unit of each
// goal (rows) and max loss (columns) as a grid coloured by its chance of
// Won, each cell naming its base unit, chance, expected loss and hours;
// below, every cell's expected loss against its chance of Won, the best of
// each goal and max loss joined by a line. Under the title, the line that
// every choice's expected result is a loss.
#include "chart_layout.hpp"
#include "decide_report.hpp"
#include "report_text.hpp"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace morandel::cli {

namespace {

// The same sizes serve to measure texts with text_width and to draw them; if the two differ, cells
// and picture no longer fit their texts.
constexpr double title_font = 15, font = 12, cell_font = 11;
constexpr double margin = 20;
constexpr double grid_top = 118;  // below the titles and the column headings
constexpr double cell_line = 15;  // between the baselines of a cell's lines
// Room for the four lines that cell_lines returns: 72 high, with the last baseline 66 below the
// top. A fifth line needs a larger factor here.
constexpr double cell_height = 4 * cell_line + 12;
constexpr double cell_padding = 10;  // each side of a cell's widest line
constexpr double plot_left = 80, plot_right = 30, plot_height = 240;
// Shared by both axes of the lower panel, so one loop can draw the ticks of both; the chance axis
// gets a tick each 20 %.
constexpr int intervals = 5;
const char* const best_colour = "#1f5fa8";
const char* const cell_colour = "#8fb0d8";

// The lines of one grid cell: its base unit, chance of Won, expected loss
// and expected hours.
std::vector<std::string> cell_lines(const DecidedCells& decided, std::size_t pair) {
    // The index of the best cell is also used for base_units, so a pair's cells must stand in the
    // order of the configured base units.
    const std::size_t unit = decided.pairs[pair].best;
    const CandidateOdds& cell = decided.pairs[pair].cells[unit];
    const SessionCosts costs = decided.costs(cell);
    return {"base unit " + grouped(amount_text(decided.configuration.base_units[unit])),
            format("%s %.2f %%%s", outcome_name(Outcome::won), 100 * cell.goal_probability(),
                   cell.figures->is_exact() ? "" : " (simulated)"),
            "expected loss " + grouped(costs.expected_loss, 2),
            costs.expected_hours ? format("%.2f hours", *costs.expected_hours)
                                 : "hours not simulated"};
}

// From pale at 0 % to the best's blue at 100 %.
std::string chance_colour(double probability) {
    // Clamping keeps the mix between the two end colours, so each channel stays a valid colour
    // value.
    const double share = std::clamp(probability, 0.0, 1.0);
    const auto channel = [share](double pale, double full) {
        return static_cast<int>(std::lround(pale + (full - pale) * share));
    };
    // The full ends 31, 95 and 168 are best_colour in decimal; change them together. A chance of
    // 0.5 gives rgb(135,169,209).
    return format("rgb(%d,%d,%d)", channel(238, 31), channel(243, 95), channel(250, 168));
}

// grid_layout fills this by position, so the order of the fields matters: left, cell_width,
// columns.
struct GridLayout {
    double left;  // right of the goals' headings
    double cell_width;
    double right() const { return left + cell_width * static_cast<double>(columns); }
    std::size_t columns;
};

GridLayout grid_layout(const DecidedCells& decided) {
    double widest_heading = 0;
    for (const Money goal : decided.configuration.goals) {
        widest_heading =
            std::max(widest_heading, text_width("goal " + grouped(amount_text(goal)), font));
    }
    // All columns share one width, taken from the widest column heading or cell line, each
    // measured at the size it is drawn in.
    double widest_line = 0;
    for (const Money max_loss : decided.configuration.max_losses) {
        widest_line =
            std::max(widest_line, text_width("max loss " + grouped(amount_text(max_loss)), font));
    }
    for (std::size_t pair = 0; pair < decided.pairs.size(); ++pair) {
        for (const std::string& line : cell_lines(decided, pair)) {
            widest_line = std::max(widest_line, text_width(line, cell_font));
        }
    }
    // The 12 is the gap between a goal's heading and the grid; grid_svg ends the headings at left
    // - 12, which puts the start of the widest one at the margin.
    return {margin + widest_heading + 12, widest_line + 2 * cell_padding,
            decided.configuration.max_losses.size()};
}

std::string grid_svg(const DecidedCells& decided, const GridLayout& grid) {
    const DecideConfiguration& configuration = decided.configuration;
    std::string svg;
    for (std::size_t column = 0; column < grid.columns; ++column) {
        // Adding a half gives the middle of the column, where the centred heading is anchored.
        svg += svg_text(grid.left + grid.cell_width * (static_cast<double>(column) + 0.5),
                        grid_top - 10,
                        "max loss " + grouped(amount_text(configuration.max_losses[column])),
                        "text-anchor=\"middle\"");
    }
    for (std::size_t pair = 0; pair < decided.pairs.size(); ++pair) {
        // Relies on the pairs being ordered goal by goal, with the max losses in turn within each.
        // With 3 columns, pair 7 is in row 2, column 1, both counted from 0.
        const double x = grid.left + grid.cell_width * static_cast<double>(pair % grid.columns);
        const std::size_t row = pair / grid.columns;
        const double y = grid_top + cell_height * static_cast<double>(row);
        // The first cell of a row also draws the heading for its goal, so it appears once per row.
        if (pair % grid.columns == 0) {
            svg += svg_text(grid.left - 12, y + cell_height / 2 + 4,
                            "goal " + grouped(amount_text(decided.goal_of(pair))),
                            "text-anchor=\"end\"");
        }
        const double probability =
            decided.pairs[pair].cells[decided.pairs[pair].best].goal_probability();
        svg += format(
            "<rect class=\"grid-cell\" x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" "
            "height=\"%.1f\" fill=\"%s\" stroke=\"white\" stroke-width=\"2\"/>\n",
            x, y, grid.cell_width, cell_height, chance_colour(probability).c_str());
        // Dark cells need light text; exactly 0.5 still gets the dark ink.
        const std::string ink = probability > 0.5 ? "white" : "#111";
        const std::vector<std::string> lines = cell_lines(decided, pair);
        for (std::size_t line = 0; line < lines.size(); ++line) {
            // Only the first line of a cell carries its goal and max loss, as amounts without
            // thousands separators. The text starts with a space because it is appended straight
            // after the fill attribute.
            const std::string identity =
                line == 0 ? format(" class=\"cell-unit\" data-goal=\"%s\" data-max-loss=\"%s\"",
                                   amount_text(decided.goal_of(pair)).c_str(),
                                   amount_text(decided.max_loss_of(pair)).c_str())
                          : "";
            // The baselines fall 21, 36, 51 and 66 below the top of the cell.
            svg += svg_text(x + cell_padding, y + 6 + cell_line * static_cast<double>(line + 1),
                            lines[line],
                            format("font-size=\"%.0f\" fill=\"%s\"%s", cell_font, ink.c_str(),
                                   identity.c_str()));
        }
    }
    return svg;
}

// One cell of the lower panel: where it is drawn and whether it is the best
// of its goal and max loss.
struct CellPoint {
    // Values in units of the scales, not pixels; percent runs from 0 to 100. x_of and y_of in
    // scatter_svg convert them.
    double expected_loss, percent;
    bool best;
};

std::vector<CellPoint> cell_points(const DecidedCells& decided) {
    std::vector<CellPoint> points;
    for (const DecisionPair& pair : decided.pairs) {
        for (std::size_t unit = 0; unit < pair.cells.size(); ++unit) {
            // The pairs are flattened into one list, so the best flag is all that still marks
            // which point won within its pair.
            points.push_back({decided.costs(pair.cells[unit]).expected_loss,
                              100 * pair.cells[unit].goal_probability(), unit == pair.best});
        }
    }
    return points;
}

// The lower panel from `top`: its title, legend, scales, points and the
// line through the best.
std::string scatter_svg(const DecidedCells& decided, double top, double width) {
    std::vector<CellPoint> points = cell_points(decided);
    // Starting both ends at 0 keeps zero on the loss scale even when all losses lie on one side of
    // it. With no points, round_scale widens the empty range itself.
    double lowest = 0;
    double highest = 0;
    for (const CellPoint& point : points) {
        lowest = std::min(lowest, point.expected_loss);
        highest = std::max(highest, point.expected_loss);
    }
    const Scale losses = round_scale(lowest, highest, intervals);
    // As many decimals as the step needs to tell ticks apart: a step of 0.2 has a logarithm of
    // about -0.7, rounded down to -1, so one decimal; a step of 500 gives none.
    const int decimals = std::max(0, -static_cast<int>(std::floor(std::log10(losses.step))));
    // Leaves room for the title at top and the legend 22 below it. write_decide_chart counts the
    // same 44 in the picture's height, so both must change together.
    const double plot_top = top + 44;
    const double plot_width = width - plot_left - plot_right;
    const double bottom = plot_top + plot_height;
    // The divisor is the step times the intervals, above zero because round_scale never returns an
    // empty range.
    const auto x_of = [&](double loss) {
        return plot_left + plot_width * (loss - losses.low) / (losses.high() - losses.low);
    };
    // SVG's y grows downward, so a higher chance is subtracted from the bottom: 100 % lands on
    // plot_top.
    const auto y_of = [&](double percent) { return bottom - plot_height * percent / 100; };
    const std::string currency = decided.configuration.table.currency;
    std::string svg = svg_text(margin, top,
                               "Every cell: its expected loss against its chance of " +
                                   std::string(outcome_name(Outcome::won)),
                               "");
    svg += svg_text(margin, top + 22, "\xE2\x97\x8F every base unit of every goal and max loss",
                    format("fill=\"%s\"", cell_colour));
    // Anchored at its end on the right edge of the plot, as plot_left + plot_width equals width -
    // plot_right.
    svg += svg_text(width - plot_right, top + 22,
                    "\xE2\x97\x8F the best of each goal and max loss, joined",
                    format("fill=\"%s\" text-anchor=\"end\"", best_colour));
    // Runs to intervals inclusive, because 5 steps have 6 ticks. Tick 2 draws the line for 40 %,
    // 96 above the bottom, and labels the loss at low + 2 steps, two fifths of the way across.
    for (int tick = 0; tick <= intervals; ++tick) {
        const double y = bottom - plot_height * tick / intervals;
        const double x = plot_left + plot_width * tick / intervals;
        svg += format(
            "<line class=\"grid\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
            "stroke=\"#ddd\"/>\n",
            plot_left, y, plot_left + plot_width, y);
        // The 4 lowers the baseline so that the number looks centred on its grid line.
        svg += svg_text(plot_left - 8, y + 4, format("%g", 100.0 * tick / intervals),
                        "text-anchor=\"end\"");
        svg += svg_text(x, bottom + 18, grouped(losses.tick(tick), decimals),
                        "class=\"loss-tick\" text-anchor=\"middle\"");
    }
    svg += format(
        "<rect x=\"%.1f\" y=\"%.1f\" width=\"%.1f\" height=\"%.1f\" fill=\"none\" "
        "stroke=\"#444\"/>\n",
        plot_left, plot_top, plot_width, plot_height);
    svg += svg_text(plot_left + plot_width / 2, bottom + 40,
                    "expected loss" + (currency.empty() ? "" : " (" + currency + ")"),
                    "text-anchor=\"middle\"");
    const double middle = plot_top + plot_height / 2;
    // The text is turned about its own anchor point; the 28 and the middle in the rotation must
    // match its x and y, or it swings away from the axis.
    svg += svg_text(28, middle, "chance of " + std::string(outcome_name(Outcome::won)) + " (%)",
                    format("text-anchor=\"middle\" transform=\"rotate(-90 28 %.1f)\"", middle));
    std::vector<CellPoint> best;
    std::copy_if(points.begin(), points.end(), std::back_inserter(best),
                 [](const CellPoint& point) { return point.best; });
    // The pairs come in grid order, and joining them that way would make the line run back and
    // forth; sorted by loss it goes from left to right.
    std::sort(best.begin(), best.end(), [](const CellPoint& one, const CellPoint& other) {
        return one.expected_loss < other.expected_loss;
    });
    std::string line;
    for (const CellPoint& point : best) {
        line += format("%.1f,%.1f ", x_of(point.expected_loss), y_of(point.percent));
    }
    svg += format(
        "<polyline class=\"best-line\" points=\"%s\" fill=\"none\" stroke=\"%s\" "
        "stroke-width=\"1.5\"/>\n",
        line.c_str(), best_colour);
    // The best last, above the others.
    std::stable_partition(points.begin(), points.end(),
                          [](const CellPoint& point) { return !point.best; });
    // SVG paints later elements over earlier ones, so the circles come after the polyline and
    // cover it where they meet. The reordering of points leaves the line alone, since best is a
    // copy.
    for (const CellPoint& point : points) {
        svg += format("<circle class=\"%s\" cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"%s\"/>\n",
                      point.best ? "point best" : "point", x_of(point.expected_loss),
                      y_of(point.percent), point.best ? 4.5 : 3.5,
                      point.best ? best_colour : cell_colour);
    }
    return svg;
}

}  // namespace

void write_decide_chart(const std::string& file, const DecidedCells& decided) {
    const DecideConfiguration& configuration = decided.configuration;
    // The layout comes first because the picture's width depends on the grid, and the lower panel
    // in turn on that width.
    const GridLayout grid = grid_layout(decided);
    const std::string title = "The player's decision at " + configuration.table.casino + " / " +
                              configuration.table.table + " (" + configuration.table.currency +
                              "), balance " + grouped(amount_text(configuration.initial_balance));
    const std::string grid_title =
        "The best base unit of each goal and max loss, darker where "
        "its chance of " +
        std::string(outcome_name(Outcome::won)) + " is higher";
    // The widest of the grid and the three texts above it decides, each with a margin on both
    // sides, but never less than 760, which keeps the lower panel readable with a small grid.
    const double width =
        std::max({grid.right() + margin, text_width(title, title_font) + 2 * margin,
                  text_width(every_choice_loses, font) + 2 * margin,
                  text_width(grid_title, font) + 2 * margin, 760.0});
    const double grid_bottom =
        grid_top + cell_height * static_cast<double>(configuration.goals.size());
    const double scatter_top = grid_bottom + 36;
    // Below the plot, 56 holds the tick labels at 18 and the axis title at 40. With 3 goals the
    // grid ends at 334, the lower panel starts at 370 and the height is 710.
    const double height = scatter_top + 44 + plot_height + 56;
    // The viewBox equals the size, so one unit is one pixel and the font sizes hold as measured.
    // The white rectangle comes first to lie under everything else.
    std::string svg = format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"%.0f\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        width, height, width, height, font);
    svg += svg_text(width / 2, 26, title,
                    format("id=\"title\" text-anchor=\"middle\" font-size=\"%.0f\"", title_font));
    svg += svg_text(width / 2, 50, every_choice_loses,
                    "id=\"every-choice-loses\" text-anchor=\"middle\" fill=\"#a3271b\"");
    svg += svg_text(margin, 84, grid_title, "");
    svg += grid_svg(decided, grid);
    svg += scatter_svg(decided, scatter_top, width);
    // The file is opened only once the picture is complete, so an exception while drawing leaves
    // an earlier chart as it was.
    write_svg(file, svg + "</svg>\n");
}

}  // namespace morandel::cli
