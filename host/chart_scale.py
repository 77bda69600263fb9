"""The scale of a chart's axis: round tick values that span the data, their labels, and how
wide a label can be drawn."""
import math

TICKS_WANTED = 5
# A character's width in ems, as wide as in the widest common sans-serif faces, so that a
# label's estimated width is never short of the drawn one: narrow for "," and ".".
NARROW, WIDE = 0.32, 0.64
ZOOM = 4  # the most that the plot of a balance chart spans, in spans of the balance


def axis_ticks(low, high, *, whole=False):
    """Evenly spaced round values (a step of 1, 2 or 5 times a power of ten, at least 1 when
    `whole`), from the last one at or below `low` to the first one at or above `high`."""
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
    rough = (high - low) / TICKS_WANTED
    power = 10 ** math.floor(math.log10(rough))
    step = next(power * factor for factor in (1, 2, 5, 10) if power * factor >= rough)
    if whole:
        step = max(step, 1)
    first, last = math.floor(low / step), math.ceil(high / step)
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
