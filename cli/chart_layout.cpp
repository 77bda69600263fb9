/*
 * Measures texts with estimated character widths, looks for places where a label stays clear of
 * lines and markers, and turns numbers and texts into scales and SVG. clear_place builds a box
 * with text_box for each candidate and asks Obstacles::hit, which rests on segment_crosses and
 * boxes_overlap. Coordinates are those of SVG, with y growing downward, so a box's top is its
 * smaller y. No state is kept between calls, and only write_svg touches a file.
 */
#include "chart_layout.hpp"

#include "command_line.hpp"
#include "report_text.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <fstream>

namespace morandel::cli {

namespace {

// One pass over the input, so the ampersand of an entity just added is not escaped again.
std::string escaped(const std::string& text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Height above and below the baseline of a line of text, in font sizes.
constexpr double ascent = 0.95, descent = 0.3;

// The comparisons are strict: a box ending at x 10 and one starting at x 10 share an edge but do
// not overlap.
bool boxes_overlap(const Box& one, const Box& other) {
    return one.left < other.right && other.left < one.right && one.top < other.bottom &&
           other.top < one.bottom;
}

// Whether the segment passes through the inside of the box: the part of it
// clipped to the box (Liang and Barsky) is not empty.
bool segment_crosses(const Segment& segment, const Box& box) {
    // A point of the segment is (x1 + dx * t, y1 + dy * t) with t from 0 to 1; start and end
    // narrow to the stretch of t inside the sides tested so far.
    const double dx = segment.x2 - segment.x1;
    const double dy = segment.y2 - segment.y1;
    double start = 0;
    double end = 1;
    // Each row is p, q for one side, the point being inside where p * t <= q. From (0,5) to (10,5)
    // with a box from x 2 to 4, the left side gives start 0.2 and the right side end 0.4, so they
    // cross.
    const double sides[4][2] = {{-dx, segment.x1 - box.left},
                                {dx, box.right - segment.x1},
                                {-dy, segment.y1 - box.top},
                                {dy, box.bottom - segment.y1}};
    for (const auto& [p, q] : sides) {
        // Parallel to this side, so t cannot matter: a segment on the edge or beyond it never gets
        // inside.
        if (p == 0) {
            if (q <= 0) {
                return false;
            }
        } else if (p < 0) {
            start = std::max(start, q / p);
        } else {
            end = std::min(end, q / p);
        }
    }
    // Strict, so a segment that only touches a corner, where start equals end, does not count.
    return start < end;
}

// A character's width in font sizes: about the widest that DejaVu Sans and
// Liberation Sans give the characters of its kind.
double character_width(unsigned char c) {
    if (c >= 0x80) {
        return 0.5;  // each byte of a longer UTF-8 character, most of them one of two
    }
    if (std::strchr(" .,:;!|'ijlI()[]", c) != nullptr) {
        return 0.36;
    }
    if (std::strchr("%mwMW@", c) != nullptr) {
        return 1.0;
    }
    return std::isupper(c) != 0 ? 0.78 : 0.66;
}

}  // namespace

bool Obstacles::hit(const Box& box) const {
    return std::any_of(segments.begin(), segments.end(),
                       [&](const Segment& segment) { return segment_crosses(segment, box); }) ||
           std::any_of(boxes.begin(), boxes.end(),
                       [&](const Box& other) { return boxes_overlap(box, other); });
}

double text_width(const std::string& text, double size) {
    double width = 0;
    for (const char c : text) {
        width += character_width(static_cast<unsigned char>(c));
    }
    return width * size;
}

Box text_box(const std::string& text, double size, double x, double y, const char* anchor) {
    const double width = text_width(text, size);
    // A text 40 wide at x 100 spans 60 to 100 for "end" and 80 to 120 for "middle"; another anchor
    // is taken as "start".
    const double shift = std::strcmp(anchor, "end") == 0      ? width
                         : std::strcmp(anchor, "middle") == 0 ? width / 2
                                                              : 0;
    return {x - shift, y - ascent * size, x - shift + width, y + descent * size};
}

std::optional<TextPlace> clear_place(const std::string& text, double size,
                                     const std::vector<TextPlace>& offered, const Box& within,
                                     const Obstacles& obstacles) {
    // The order of the offers is their preference, as the first that fits is returned.
    for (const TextPlace& place : offered) {
        const Box box = text_box(text, size, place.x, place.y, place.anchor);
        const bool inside = box.left >= within.left && box.right <= within.right &&
                            box.top >= within.top && box.bottom <= within.bottom;
        if (inside && !obstacles.hit(box)) {
            return place;
        }
    }
    return std::nullopt;
}

Scale round_scale(double low, double high, int intervals) {
    // Equal ends would give a range of zero and no logarithm, so the range becomes one unit wide.
    if (!(high > low)) {
        high = low + 1;
    }
    double step = std::pow(10, std::floor(std::log10((high - low) / intervals)));
    for (int factor = 0;; factor = (factor + 1) % 3) {
        // The start is worked out again for each step, since rounding low down uses up part of the
        // span. From -7 to 40 in 5 intervals, steps 1, 2 and 5 reach only -2, 2 and 15; step 10
        // starts at -10 and reaches 40.
        const double start = std::floor(low / step) * step;
        if (start + step * intervals >= high) {
            return {start, step, intervals};
        }
        step *= factor == 1 ? 2.5 : 2;  // 1, 2, 5, 10, 20, 50, ...
    }
}

std::string grouped(double value, int decimals) {
    if (std::fabs(value) < 0.5 * std::pow(10, -decimals)) {
        value = 0;  // a tick at 0 off by a rounding error is not "-0"
    }
    return grouped(format("%.*f", decimals, value));
}

std::string grouped(const std::string& decimal) {
    const std::size_t digits_from = decimal.find_first_of("0123456789");
    // Texts without a digit also come back unchanged.
    if (digits_from == std::string::npos || decimal.find_first_of("eE") != std::string::npos) {
        return decimal;
    }
    std::size_t digits_to = decimal.find_first_not_of("0123456789", digits_from);
    if (digits_to == std::string::npos) {
        digits_to = decimal.size();
    }
    std::string out = decimal.substr(0, digits_from);
    for (std::size_t index = digits_from; index < digits_to; ++index) {
        // A comma goes in where the digits left are a multiple of three: "-1234.5" gets one before
        // the 2. The sign and the decimals are copied as they are.
        if (index > digits_from && (digits_to - index) % 3 == 0) {
            out += ',';
        }
        out += decimal[index];
    }
    return out + decimal.substr(digits_to);
}

std::string svg_text(double x, double y, const std::string& content,
                     const std::string& attributes) {
    // Only the content is escaped; the attributes go in as given, so callers must pass well-formed
    // ones.
    return format("<text x=\"%.1f\" y=\"%.1f\" %s>%s</text>\n", x, y, attributes.c_str(),
                  escaped(content).c_str());
}

void write_svg(const std::string& file, const std::string& svg) {
    std::ofstream out(file);
    out << svg;
    // Flushing first brings out errors of buffered writes, and a file that failed to open fails
    // this test too.
    if (!out.flush()) {
        throw UsageError("cannot write the chart to " + file);
    }
}

}  // namespace morandel::cli
