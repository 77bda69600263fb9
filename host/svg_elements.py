"""The SVG elements that the host's pictures are drawn with: the document, texts, lines and
rectangles, their attributes given as keywords."""
from xml.sax.saxutils import escape, quoteattr


def attributes(named):
    """SVG attributes from keywords: class_ is class, font_size is font-size."""
    return "".join(f" {key.rstrip('_').replace('_', '-')}={quoteattr(str(value))}"
                   for key, value in named.items())


def document(width, height, font_size, title):
    """The opening of a picture: its size, its font, its title and its white background."""
    return [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}" font-family="sans-serif" font-size="{font_size}">',
            f"<title>{escape(title)}</title>",
            f'<rect width="{width}" height="{height}" fill="white"/>']


def text(x, y, content, **named):
    return f'<text x="{x}" y="{y}"{attributes(named)}>{escape(str(content))}</text>'


def text_lines(x, y, lines, line_height, **named):
    """One text in `lines`, the first with its baseline at `y`, each next one `line_height`
    below it: a text of one line as `text` draws it."""
    if len(lines) == 1:
        return text(x, y, lines[0], **named)
    spans = "".join(f'<tspan x="{x}" dy="{0 if index == 0 else line_height}">'
                    f"{escape(line)}</tspan>" for index, line in enumerate(lines))
    return f'<text x="{x}" y="{y}"{attributes(named)}>{spans}</text>'


def line(x1, y1, x2, y2, colour, **named):
    return f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{colour}"{attributes(named)}/>'


def rect(x, y, width, height, **named):
    return f'<rect x="{x}" y="{y}" width="{width}" height="{height}"{attributes(named)}/>'


def group(**named):
    """The opening of a group of elements; "</g>" closes it."""
    return f"<g{attributes(named)}>"
