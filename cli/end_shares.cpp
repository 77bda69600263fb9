/*
 * Draws, as SVG text, a stacked bar per candidate for how its sessions end, and one legend below
 * them. end_shares_svg takes the positions from its frame, lets bar stack the shares upwards, and
 * notes whether a simulated candidate is present, which decides whether the legend explains the
 * grey rest. The bars and the legend read the same colour table in the order of outcomes, so that
 * they agree.
 */
#include "end_shares.hpp"

#include "chart_layout.hpp"

#include <morandel/formatted_text.hpp>
#include <morandel/outcome.hpp>

namespace morandel::cli {

namespace {

constexpr double bar_height = 26;
// Used here only to measure the legend's texts; svg_text is not given it. If the drawn text were
// larger, the swatches would run into the names.
constexpr double font = 12;
constexpr double swatch = 10;
// Each end's colour, in the order of `outcomes`; then the simulated rest's.
constexpr std::array<const char*, 4> end_colours = {"#2e8b57", "#b22222", "#e08a00", "#999999"};
const char* const rest_colour = "#dddddd";

std::string bar_part(double x, double y, double width, double height, const char* colour,
                     const char* end) {
    return format(
        "<rect class=\"end-share\" data-end=\"%s\" x=\"%.1f\" y=\"%.2f\" width=\"%.1f\" "
        "height=\"%.2f\" fill=\"%s\"/>\n",
        end, x, y, width, height, colour);
}

// One candidate's bar, Won at the bottom.
std::string bar(const ChartPoint& point, double x, double top, double width) {
    std::vector<std::pair<double, std::pair<const char*, const char*>>> parts;
    // With all the shares known, each end gets its own part. A simulated point gives Won, at index
    // 0 of the colours, and the remainder to 100. A point with neither end shares nor an expected
    // loss has no parts and draws no bar.
    if (point.end_percent) {
        for (std::size_t index = 0; index < outcomes.size(); ++index) {
            parts.push_back(
                {(*point.end_percent)[index], {end_colours[index], outcome_name(outcomes[index])}});
        }
    } else if (point.expected_loss) {
        parts.push_back({point.goal_percent, {end_colours[0], outcome_name(Outcome::won)}});
        parts.push_back({100 - point.goal_percent, {rest_colour, "other ends"}});
    }
    std::string svg;
    // SVG's y grows downwards, so stacking from the bottom means subtracting. With top 100 the bar
    // ends at 126; a share of 25 per cent is 6.5 high, its part starts at y 119.5, and the next
    // part stands on that line.
    double bottom = top + bar_height;
    for (const auto& [percent, look] : parts) {
        const double height = bar_height * percent / 100;
        // An end with no share gets no empty rectangle and leaves the bottom where it is.
        if (height > 0) {
            svg += bar_part(x - width / 2, bottom - height, width, height, look.first, look.second);
            bottom -= height;
        }
    }
    return svg;
}

// "share of the sessions' ends: ■ Won ■ Lost ■ Table Limit ■ Tied", with the
// simulated rest when a candidate has one.
std::string legend(double left, double baseline, bool any_simulated) {
    std::string svg = svg_text(
        left, baseline, "ends of the sessions, per base unit:", "id=\"ends-legend\" fill=\"#444\"");
    double x = left + text_width("ends of the sessions, per base unit:", font) + 10;
    // Each entry moves x past its swatch, its name and a gap, so the order of the calls is the
    // order on the line. Text is placed by its baseline but a rectangle by its top edge, hence the
    // subtraction for y.
    const auto entry = [&](const char* colour, const std::string& name) {
        svg += format(
            "<rect class=\"end-swatch\" x=\"%.1f\" y=\"%.1f\" width=\"%.0f\" "
            "height=\"%.0f\" fill=\"%s\"/>\n",
            x, baseline - swatch, swatch, swatch, colour);
        svg += svg_text(x + swatch + 4, baseline, name, "class=\"end-name\" fill=\"#444\"");
        x += swatch + 4 + text_width(name, font) + 12;
    };
    for (std::size_t index = 0; index < outcomes.size(); ++index) {
        entry(end_colours[index], outcome_name(outcomes[index]));
    }
    if (any_simulated) {
        entry(rest_colour, "the other ends (simulated)");
    }
    return svg;
}

}  // namespace

std::string end_shares_svg(const std::vector<ChartPoint>& points, const EndSharesFrame& frame) {
    std::string svg;
    bool any_simulated = false;
    for (std::size_t index = 0; index < points.size(); ++index) {
        const ChartPoint& point = points[index];
        // This must stay the same condition as the second branch in bar, or the legend would name
        // a colour that no bar shows, or leave one out.
        any_simulated = any_simulated || (point.expected_loss && !point.end_percent);
        svg += bar(point, frame.x_of(index), frame.top, frame.bar_width);
    }
    // The legend's baseline lies 26 + 22 = 48 below the top, which leaves 10 of end_shares_height
    // for what hangs below it.
    return svg + legend(frame.left, frame.top + bar_height + 22, any_simulated);
}

}  // namespace morandel::cli
