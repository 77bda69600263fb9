// What the odds chart needs to lay out its texts: their widths as a browser
// draws them (estimated, generously), the boxes that its lines and markers
// take, a place for a label that crosses none of them, the round values of
// a scale, numbers written with thousands separators, and the picture
// written to its file.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace morandel::cli {

struct Box {
    double left, top, right, bottom;
};

struct Segment {
    double x1, y1, x2, y2;
};

// What a label must stay clear of: the segments of the lines and the boxes
// of the markers.
struct Obstacles {
    std::vector<Segment> segments;
    std::vector<Box> boxes;
    bool hit(const Box& box) const;
};

// The width of `text` in a sans-serif font of `size` pixels, at least what
// the common fonts of that family draw.
double text_width(const std::string& text, double size);

// The box of a text of `size` pixels at (x, baseline y), anchored at its
// "start", "middle" or "end".
Box text_box(const std::string& text, double size, double x, double y, const char* anchor);

// The first of the offered positions (x, baseline y, anchor) where the text
// stays inside `within` and clear of the obstacles; nothing when none is.
struct TextPlace {
    double x, y;
    const char* anchor;
};
std::optional<TextPlace> clear_place(const std::string& text, double size,
                                     const std::vector<TextPlace>& offered, const Box& within,
                                     const Obstacles& obstacles);

// The ticks of a scale with `intervals` equal steps (1, 2 or 5 times a power
// of ten) from a multiple of the step, taking in low and high.
struct Scale {
    double low, step;
    int intervals;
    double high() const { return low + step * intervals; }
    double tick(int index) const { return low + step * index; }
};
Scale round_scale(double low, double high, int intervals);

// An SVG text element at (x, baseline y) with these attributes, its content
// escaped.
std::string svg_text(double x, double y, const std::string& content, const std::string& attributes);

// The number with `decimals` decimals and a comma between thousands.
std::string grouped(double value, int decimals);
// A decimal text ("12345.5", "-0.1") with commas between its thousands; a
// text with an exponent is left as it is.
std::string grouped(const std::string& decimal);

// The picture in `file`; UsageError when the file cannot be written, the
// refusal every subcommand's --svg gives.
void write_svg(const std::string& file, const std::string& svg);

}  // namespace morandel::cli
