"""The scale of a chart's axis: round tick values that span the data, their labels, and how
wide a label can be drawn."""
import math

# The intervals between an axis's ticks: at most so many that each label keeps its room,
# and at least so many, where the step allows, that the scale can be read.
MOST_INTERVALS, FEWEST_INTERVALS = 10, 4
# A character's width in ems, as wide as in the widest common sans-serif faces, so that a
# label's estimated width is never short of the drawn one: narrow for "," and ".".
NARROW, WIDE = 0.32, 0.64
ZOOM = 4  # the most that the plot of a balance chart spans, in spans of the balance


def axis_ticks(low, high, *, whole=False):
    """Evenly spaced round values (a step of 1, 2 or 5 times a power of ten, at least 1 when
    `whole`), from the last one at or below `low` to the first one at or above `high`: of
    the steps that make MOST_INTERVALS intervals at most, the one that reaches least beyond
    the data (the larger of two that reach as far), with FEWEST_INTERVALS or more where one
    has them."""
    # A span too small for the doubles at this magnitude is widened to one they can tell.
    least_span = max(abs(low), abs(high)) * 1e-9 or 1.0
    if whole:
        least_span = max(least_span, 1.0)
    if high - low < least_span:
        if whole:
            high = low + least_span
        else:
            middle = (low + high) / 2
            low, high = middle - least_span / 2, middle + least_span / 2
    power = 10 ** math.floor(math.log10((high - low) / MOST_INTERVALS))
    fitted = []
    for factor in (1, 2, 5, 10, 20, 50, 100):
        step = max(power * factor, 1) if whole else power * factor
        first, last = math.floor(low / step), math.ceil(high / step)
        if last - first <= MOST_INTERVALS:
            fitted.append((max(FEWEST_INTERVALS - (last - first), 0),
                           (last - first) * step - (high - low), -step, first, last, step))
    *_, first, last, step = min(fitted)
    return [index * step for index in range(first, last + 1)]


def tick_label(value, ticks):
    """The value with as many decimals as the step between the ticks needs."""
    # The ticks' difference carries the doubles' error at their magnitude (0.0999999996
    # for a step of 0.1 at ten million), which would ask for a decimal too many: the step
    # is 1, 2 or 5 times a power of ten, which six digits hold exactly.
    step = float(f"{ticks[1] - ticks[0]:.6g}")
    largest = max(abs(ticks[0]), abs(ticks[-1]))
    if largest >= 1e9:
        digits = math.floor(math.log10(largest)) - math.floor(math.log10(step) + 1e-9) + 1
        return f"{value:.{min(digits, 17)}g}"
    decimals = max(0, -math.floor(math.log10(step) + 1e-9))
    return f"{value:,.{decimals}f}"


def text_width(content, font_size):
    """The most that a text drawn at `font_size` can be wide."""
    return font_size * sum(NARROW if character in ",." else WIDE for character in content)


def wrapped(content, width, font_size):
    """`content` in lines at most `width` wide as text_width measures them, broken between
    words, each line but the last keeping the space that ends it (so that the lines joined
    are `content`); a word wider than `width` stands on a line of its own."""
    lines = []
    for word in content.split(" "):
        if lines and text_width(lines[-1] + word, font_size) <= width:
            lines[-1] += word + " "
        else:
            lines.append(word + " ")
    lines[-1] = lines[-1][:-1]
    return lines


def balance_window(own, levels):
    """The span of balances that the main plot shows: the balance's own values (`own`,
    the start among them) and the levels (a name -> balance mapping) near enough that
    the balance still spans a quarter of the plot or more, the nearest first. Returns
    (low, high, names of the levels left out): those are far, shown on a strip instead."""
    low, high = min(own), max(own)
    span = high - low
    if span == 0:  # nothing moved: there is no movement to enlarge
        return min([low, *levels.values()]), max([high, *levels.values()]), []
    far = []
    for name, level in sorted(levels.items(), key=lambda item: max(low - item[1], item[1] - high)):
        if max(high, level) - min(low, level) <= ZOOM * span:
            low, high = min(low, level), max(high, level)
        else:
            far.append(name)
    return low, high, far
