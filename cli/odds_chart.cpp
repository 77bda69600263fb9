/*
 * Draws the odds per base unit as one SVG string, with the goal's probability on the left scale
 * and the expected loss on the right. odds_chart_svg() first finds the range of the losses, then
 * writes the titles, legend, scales and both series, and last the ring and label of the best
 * candidate. SVG paints in document order, so what is appended later covers what came before.
 * Along the way scales() and series() record their lines and markers in a shared Obstacles, which
 * best_label() reads to find a free place; it must therefore run after them.
 */
#include "odds_chart.hpp"

#include "chart_layout.hpp"
#include "report_text.hpp"

#include <algorithm>
#include <cmath>

namespace morandel::cli {

namespace {

constexpr double width = 920, height = 430;
constexpr double left = 80, right = 120, top = 100, bottom = 80;
// In pixels the plot is 920 - 80 - 120 = 720 wide and 430 - 100 - 80 = 250 high. It runs from y =
// 100 at the top to y = 350 at bottom_y, since y grows downwards in SVG.
constexpr double plot_width = width - left - right, plot_height = height - top - bottom;
constexpr double bottom_y = top + plot_height;
constexpr int intervals = 5;
constexpr double font = 12;
constexpr double marker = 4;       // an exact figure's radius
constexpr double diamond = 5;      // a simulated one's half diagonal
constexpr double label_gap = 10;   // the least room between two base units' labels
const char* const goal_colour = "#1f5fa8";
const char* const loss_colour = "#c8501e";

// Replaces the characters that have a meaning in XML. Each input character is looked at once, so
// the ampersand of an inserted entity is not escaped again, and the bytes of multi-byte characters
// pass through unchanged.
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

// Only the content is escaped. The attributes go into the tag as they are, so callers must pass
// well-formed markup and keep input text out of them.
std::string text(double x, double y, const std::string& content, const std::string& attributes) {
    return format("<text x=\"%.1f\" y=\"%.1f\" %s>%s</text>\n", x, y, attributes.c_str(),
                  escaped(content).c_str());
}

// One figure of a series where it is drawn, with its standard error in
// pixels when simulated.
struct Mark {
    double x, y;
    std::optional<double> error;
};

// A standard error in pixels, at `pixels` a unit; nothing for an exact figure.
std::optional<double> in_pixels(const std::optional<double>& error, double pixels) {
    return error ? std::optional(*error * pixels) : std::nullopt;
}

std::string title_text(const std::vector<ChartPoint>& points, const ChartHeading& heading) {
    // A point counts as simulated when it has a goal_error. The test for zero comes first, so an
    // empty list is titled as exact.
    const auto simulated = static_cast<std::size_t>(std::count_if(
        points.begin(), points.end(), [](const ChartPoint& point) { return point.goal_error; }));
    std::string title = simulated == 0               ? "Exact odds per base unit"
                        : simulated == points.size() ? "Simulated odds per base unit"
                                                     : "Exact and simulated odds per base unit";
    if (!heading.table.empty()) {
        title += " at " + heading.table + " (" + heading.currency + ")";
    }
    return title;
}

std::string amounts_text(const ChartHeading& heading) {
    return "balance " + grouped(heading.balance) + ", goal " + grouped(heading.goal) +
           ", max loss " + grouped(heading.max_loss) +
           (heading.max_corner ? ", corner-bet limit " + grouped(*heading.max_corner) : "");
}

// A series: its segments (dashed where a simulated figure ends one), then its
// markers, a simulated one a hollow diamond with a bar of one standard error.
std::string series(const std::vector<Mark>& marks, const char* colour, Obstacles& obstacles) {
    std::string svg;
    // Starting at 1 pairs each mark with the one before it, so a series of one mark or none draws
    // no segment. The segments come before the markers, which then cover the line's ends.
    for (std::size_t index = 1; index < marks.size(); ++index) {
        const Mark& from = marks[index - 1];
        const Mark& to = marks[index];
        svg += format("<line class=\"series\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                      "stroke=\"%s\" stroke-width=\"2\"%s/>\n",
                      from.x, from.y, to.x, to.y, colour,
                      from.error || to.error ? " stroke-dasharray=\"6 3\"" : "");
        obstacles.segments.push_back({from.x, from.y, to.x, to.y});
    }
    for (const Mark& mark : marks) {
        if (!mark.error) {
            svg += format("<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.0f\" fill=\"%s\"/>\n", mark.x,
                          mark.y, marker, colour);
            // The box reaches one pixel beyond the circle, so that a label does not touch the
            // marker.
            const double reach = marker + 1;
            obstacles.boxes.push_back(
                {mark.x - reach, mark.y - reach, mark.x + reach, mark.y + reach});
            continue;
        }
        // The lower end has the larger y. Both ends are held inside the plot: a mark at y = 345
        // with an error of 10 pixels gets a bar from 350, not 355, up to 335.
        const double low = std::min(mark.y + *mark.error, bottom_y);
        const double high = std::max(mark.y - *mark.error, top);
        svg += format("<line class=\"error-bar\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" y2=\"%.1f\" "
                      "stroke=\"%s\" stroke-width=\"1.5\"/>\n",
                      mark.x, low, mark.x, high, colour);
        for (const double end : {low, high}) {
            svg += format("<line class=\"error-bar\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" "
                          "y2=\"%.1f\" stroke=\"%s\" stroke-width=\"1.5\"/>\n",
                          mark.x - 4, end, mark.x + 4, end, colour);
        }
        // The white fill hides the bar and the segments behind the diamond, which is why it is
        // written after them.
        svg += format("<polygon class=\"simulated\" points=\"%.1f,%.1f %.1f,%.1f %.1f,%.1f "
                      "%.1f,%.1f\" fill=\"white\" stroke=\"%s\" stroke-width=\"2\"/>\n",
                      mark.x, mark.y - diamond, mark.x + diamond, mark.y, mark.x,
                      mark.y + diamond, mark.x - diamond, mark.y, colour);
        // The box takes the taller of bar and diamond. With an error of 3 pixels the diamond's 5
        // decide, and the box spans 6 pixels each way from the mark; with an error of 20 the bar
        // decides.
        obstacles.boxes.push_back({mark.x - diamond - 1, std::min(high, mark.y - diamond) - 1,
                                   mark.x + diamond + 1, std::max(low, mark.y + diamond) + 1});
    }
    return svg;
}

// Where the best figure's label goes: above or below its marker, centred or
// to a side, the nearest place that no line or marker crosses.
std::string best_label(const std::string& content, double x, double y,
                       const Obstacles& obstacles) {
    std::vector<TextPlace> offered;
    // Each row offers six places, three above the mark and three below it, and the next row lies
    // 16 pixels further out. Row 0 puts the baseline at y - 14 or y + 24; the rows end at 15,
    // since 16 * 16 = 256 is past the plot's 250 pixels.
    for (int row = 0; row * 16 < plot_height; ++row) {
        for (const double rise : {14.0 + row * 16, -(24.0 + row * 16)}) {
            offered.push_back({x, y - rise, "middle"});
            offered.push_back({x + 10, y - rise, "start"});
            offered.push_back({x - 10, y - rise, "end"});
        }
    }
    const Box plot = {left + 2, top + 2, left + plot_width - 2, bottom_y - 2};
    // When no offered place is clear, the label goes centred just above the marker even if
    // something crosses it, so the best figure is always named.
    const TextPlace place =
        clear_place(content, font, offered, plot, obstacles).value_or(offered.front());
    return text(place.x, place.y, content,
                format("id=\"best-label\" text-anchor=\"%s\" fill=\"%s\"", place.anchor,
                       goal_colour));
}

// How many candidates apart the base units' labels stand, so that none
// touches the next: every one when there is room.
std::size_t label_spacing(const std::vector<ChartPoint>& points) {
    double widest = 0;
    for (const ChartPoint& point : points) {
        widest = std::max(widest, text_width(point.base_unit, font));
    }
    // Each candidate has an equal share of the plot's width. With 24 candidates that is 30 pixels;
    // a widest label of 32 plus the gap of 10 needs 42, and 42 / 30 rounded up labels every second
    // one. The gap keeps the result at 1 or more as long as there is a point.
    const double room = plot_width / static_cast<double>(points.size());
    return static_cast<std::size_t>(std::ceil((widest + label_gap) / room));
}

std::string legend(bool any_simulated, const std::string& currency) {
    std::string svg =
        text(left, 70, "\xE2\x97\x8F probability of reaching the goal (%, left scale)",
             format("fill=\"%s\"", goal_colour)) +
        text(width - right, 70,
             "\xE2\x97\x8F expected loss" + (currency.empty() ? "" : " in " + currency) +
                 " (right scale)",
             format("fill=\"%s\" text-anchor=\"end\"", loss_colour));
    if (any_simulated) {
        const double x = left + 6;
        // The corners at 83, 88 and 93 are the centre 88 plus and minus the half diagonal of 5.
        // They are written out, so they must follow if `diamond` changes.
        svg += format("<polygon points=\"%.1f,83 %.1f,88 %.1f,93 %.1f,88\" fill=\"white\" "
                      "stroke=\"#444\" stroke-width=\"2\"/>\n",
                      x, x + diamond, x, x - diamond);
        svg += text(x + 12, 92,
                    "simulated (Monte Carlo, the chain beyond the memory bound): bar of \xC2\xB1 1 "
                    "standard error, dashed line",
                    "id=\"simulated-legend\" fill=\"#444\"");
    }
    return svg;
}

// The grid (which labels keep clear of), the two scales with their labels,
// the plot's frame and the axes' titles.
std::string scales(const Scale& loss_scale, const std::string& currency, Obstacles& obstacles) {
    // As many decimals as the first digit of the step needs: a step of 0.5 gives 1, 0.02 gives 2,
    // and 20 gives none because the negative count is raised to 0. The logarithm needs a step
    // above zero.
    const int loss_decimals =
        std::max(0, -static_cast<int>(std::floor(std::log10(loss_scale.step))));
    std::string svg;
    for (int tick = 0; tick <= intervals; ++tick) {
        // Tick 0 lies on the bottom edge and the last one on the top edge. Tick 2 of 5 is at 350 -
        // 100 = 250 and is labelled 40 on the left. Both scales share these lines, so the loss
        // scale must have the same number of intervals.
        const double y = bottom_y - plot_height * tick / intervals;
        svg += format("<line class=\"grid\" x1=\"%.0f\" y1=\"%.1f\" x2=\"%.0f\" y2=\"%.1f\" "
                      "stroke=\"#ddd\"/>\n",
                      left, y, left + plot_width, y);
        obstacles.segments.push_back({left, y, left + plot_width, y});
        svg += text(left - 8, y + 4, format("%g", 100.0 * tick / intervals),
                    format("text-anchor=\"end\" fill=\"%s\"", goal_colour));
        svg += text(left + plot_width + 8, y + 4, grouped(loss_scale.tick(tick), loss_decimals),
                    format("class=\"loss-tick\" fill=\"%s\"", loss_colour));
    }
    svg += format("<rect x=\"%.0f\" y=\"%.0f\" width=\"%.0f\" height=\"%.0f\" fill=\"none\" "
                  "stroke=\"#444\"/>\n",
                  left, top, plot_width, plot_height);
    svg += text(22, top + plot_height / 2, "probability of reaching the goal (%)",
                format("text-anchor=\"middle\" fill=\"%s\" transform=\"rotate(-90 22 %.1f)\"",
                       goal_colour, top + plot_height / 2));
    const std::string loss_title =
        "expected loss" + (currency.empty() ? "" : " (" + currency + ")");
    // Beside the widest of the loss scale's labels.
    double widest_tick = 0;
    for (int tick = 0; tick <= intervals; ++tick) {
        widest_tick = std::max(widest_tick,
                               text_width(grouped(loss_scale.tick(tick), loss_decimals), font));
    }
    // The title's place depends on the widest tick label, so long amounts push it to the right
    // instead of running into it. The rotation below turns it about its own anchor and must use
    // the same coordinates.
    const double loss_title_x = left + plot_width + 8 + widest_tick + 14;
    svg += text(loss_title_x, top + plot_height / 2, loss_title,
                format("id=\"loss-axis-title\" text-anchor=\"middle\" fill=\"%s\" "
                       "transform=\"rotate(-90 %.1f %.1f)\"",
                       loss_colour, loss_title_x, top + plot_height / 2));
    svg += text(left + plot_width / 2, bottom_y + 46, "base unit", "text-anchor=\"middle\"");
    return svg;
}

}  // namespace

std::string odds_chart_svg(const std::vector<ChartPoint>& points, const ChartHeading& heading) {
    // Both ends start at 0, so the zero line is always within the range, also when every loss is
    // positive. A negative expected loss, which is a gain, extends the range downwards.
    double lowest_loss = 0;
    double highest_loss = 0;
    bool any_simulated = false;
    for (const ChartPoint& point : points) {
        any_simulated = any_simulated || point.goal_error.has_value();
        if (point.expected_loss) {
            // The error widens the range so that the bars count too: a loss of 12 with an error of
            // 3 raises the top to at least 15. An exact figure adds nothing.
            const double error = point.loss_error.value_or(0);
            lowest_loss = std::min(lowest_loss, *point.expected_loss - error);
            highest_loss = std::max(highest_loss, *point.expected_loss + error);
        }
    }
    const Scale loss_scale = round_scale(lowest_loss, highest_loss, intervals);
    // The middle of the candidate's slot: four candidates get slots of 180 pixels, with centres at
    // 170, 350, 530 and 710.
    const auto x_of = [&](std::size_t index) {
        return left + (static_cast<double>(index) + 0.5) * plot_width /
                          static_cast<double>(points.size());
    };
    // Maps the scale's low end to the bottom edge and its high end to the top edge. The division
    // needs a scale whose high end lies above its low end.
    const auto loss_y = [&](double loss) {
        return bottom_y -
               plot_height * (loss - loss_scale.low) / (loss_scale.high() - loss_scale.low);
    };
    std::string svg = format(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
        "viewBox=\"0 0 %.0f %.0f\" font-family=\"sans-serif\" font-size=\"%.0f\">\n"
        "<rect width=\"100%%\" height=\"100%%\" fill=\"white\"/>\n",
        width, height, width, height, font);
    svg += text(width / 2, 24, title_text(points, heading),
                "id=\"title\" text-anchor=\"middle\" font-size=\"15\"");
    svg += text(width / 2, 44, amounts_text(heading), "id=\"amounts\" text-anchor=\"middle\"");
    svg += legend(any_simulated, heading.currency);
    Obstacles obstacles;
    svg += scales(loss_scale, heading.currency, obstacles);
    // The last point marked best wins, and without a marked one the first point is taken.
    std::size_t best = 0;
    for (std::size_t index = 0; index < points.size(); ++index) {
        best = points[index].best ? index : best;
    }
    // The labels that stand, every `spacing`-th candidate counted from the best.
    const std::size_t spacing = label_spacing(points);
    std::vector<Mark> goal_marks;
    std::vector<Mark> loss_marks;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const ChartPoint& point = points[index];
        const double x = x_of(index);
        svg += format("<line class=\"unit-tick\" x1=\"%.1f\" y1=\"%.1f\" x2=\"%.1f\" "
                      "y2=\"%.1f\" stroke=\"#444\"/>\n",
                      x, bottom_y, x, bottom_y + 4);
        // True where index and best leave the same remainder, so the best candidate keeps its
        // label. With a spacing of 3 and the best at 4, the indices 1, 4 and 7 are labelled.
        // Adding spacing first keeps the unsigned subtraction from wrapping below zero.
        if ((index + spacing - best % spacing) % spacing == 0) {
            svg += text(x, bottom_y + 24, point.base_unit,
                        "class=\"unit-label\" text-anchor=\"middle\"");
        }
        // Clamping keeps the marker inside the plot. One percentage point is 2.5 pixels, so 30 %
        // lies at 350 - 75 = 275, and the error is scaled by the same factor.
        const double percent = std::clamp(point.goal_percent, 0.0, 100.0);
        goal_marks.push_back({x, bottom_y - plot_height * percent / 100,
                              in_pixels(point.goal_error, plot_height / 100)});
        // A base unit without a loss gets no mark, and the loss line joins its neighbours
        // directly. The loss marks can thus be fewer than the points, while the goal marks stay
        // one for each point, so goal_marks[best] matches points[best].
        if (point.expected_loss) {
            loss_marks.push_back(
                {x, loss_y(*point.expected_loss),
                 in_pixels(point.loss_error,
                           plot_height / (loss_scale.high() - loss_scale.low))});
        }
    }
    // The goal series is joined second and is painted over the loss series where they cross. Both
    // calls only append to the obstacles, and both must be done before the label is placed.
    svg += series(loss_marks, loss_colour, obstacles) + series(goal_marks, goal_colour, obstacles);
    if (!points.empty()) {
        const ChartPoint& point = points[best];
        const Mark& mark = goal_marks[best];
        svg += format("<circle id=\"best-ring\" cx=\"%.1f\" cy=\"%.1f\" r=\"9\" fill=\"none\" "
                      "stroke=\"%s\" stroke-width=\"2\"/>\n",
                      mark.x, mark.y, goal_colour);
        // The ring's radius of 9 plus half its stroke of 2 gives the 10 pixels of the box.
        obstacles.boxes.push_back({mark.x - 10, mark.y - 10, mark.x + 10, mark.y + 10});
        const std::string content =
            point.goal_error ? format("best %.2f \xC2\xB1 %.2f %%", point.goal_percent,
                                      *point.goal_error)
                             : format("best %.2f %%", point.goal_percent);
        svg += best_label(content, mark.x, mark.y, obstacles);
    }
    return svg + "</svg>\n";
}

}  // namespace morandel::cli
