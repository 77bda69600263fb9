"""A chart as a browser lays it out: headless Chromium (Debian's chromium) shows the picture
inside a page that measures where each text landed; the lines and markers are read from
the picture itself (they carry no transforms), so that the tests can tell whether a text is
crossed by a line or covered by a marker."""
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

CHROMIUM = shutil.which("chromium")
needs_chromium = pytest.mark.skipif(
    CHROMIUM is None, reason="Debian's chromium is missing (scripts/setup.sh installs it)")
SVG = "{http://www.w3.org/2000/svg}"
# Run inside the page once the picture is in it: the rendered box of every text, relative
# to the picture, written into the page for --dump-dom to show.
MEASURE = """
const picture = document.querySelector("svg").getBoundingClientRect();
const texts = [...document.querySelectorAll("svg text")].map(text => {
  const box = text.getBoundingClientRect();
  return {id: text.id, cls: text.getAttribute("class"), text: text.textContent,
          left: box.left - picture.left, top: box.top - picture.top,
          right: box.right - picture.left, bottom: box.bottom - picture.top};
});
// What is drawn on top at each probe, a point of the picture: "tag#id.class".
const at = PROBES.map(([x, y]) => {
  const element = document.elementFromPoint(picture.left + x, picture.top + y);
  return `${element.tagName}#${element.id}.${element.getAttribute("class") || ""}`;
});
const out = document.createElement("pre");
out.id = "measured";
out.textContent = JSON.stringify({width: picture.width, height: picture.height, texts, at});
document.body.appendChild(out);
"""


def dump_dom(url, profile):
    command = [CHROMIUM, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               f"--user-data-dir={profile}", "--dump-dom", url]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")  # the sandbox refuses to run as root
    # The browser is not under test: it runs without the sanitizer's runtime that the
    # sanitizer run preloads into the interpreter, and all its processes end with it.
    environment = {name: value for name, value in os.environ.items()
                   if name not in ("LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS")}
    browser = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                               text=True, env=environment, start_new_session=True)
    try:
        dom, _ = browser.communicate(timeout=120)
    finally:
        with contextlib.suppress(ProcessLookupError):
            os.killpg(browser.pid, signal.SIGKILL)
    assert browser.returncode == 0
    return dom


def measured_texts(svg, folder, probes=()):
    """{"width", "height", "texts": [{"id", "cls", "text", "left", "top", "right", "bottom"}],
    "at"} of the picture `svg` (its text) as the browser lays it out; "at" names what is
    drawn on top at each of the `probes`, (x, y) points of the picture, as "tag#id.class"."""
    page = folder / "page.html"
    script = f"const PROBES = {json.dumps(list(probes))};{MEASURE}"
    page.write_text(f"<!DOCTYPE html><html><body>{svg}<script>{script}"
                    f"</script></body></html>", encoding="utf-8")
    dom = dump_dom(page.as_uri(), folder / "profile")
    return json.loads(re.search(r'<pre id="measured">(.*?)</pre>', dom, re.S)[1]
                      .replace("&quot;", '"').replace("&amp;", "&"))


def shapes(svg):
    """The picture's lines and markers: (name, segments, box) each, a box for what covers
    an area (circle, polygon), segments for what is drawn as lines (line, polyline, the
    edges of a rectangle). The background, a rectangle as large as the picture, is none."""
    root = ElementTree.fromstring(svg)
    width = float(root.get("width"))
    found = []
    for element in root.iter():
        tag = element.tag.removeprefix(SVG)
        name = f"{tag} {element.get('id') or element.get('class') or ''}".strip()
        number = lambda key: float(element.get(key))  # noqa: E731
        if tag == "line":
            found.append((name, [(number("x1"), number("y1"), number("x2"), number("y2"))], None))
        elif tag in ("polyline", "polygon"):
            points = [tuple(map(float, point.split(",")))
                      for point in element.get("points").split()]
            if tag == "polyline":
                found.append((name, [(*a, *b) for a, b in zip(points, points[1:])], None))
            else:
                xs, ys = zip(*points)
                found.append((name, [], (min(xs), min(ys), max(xs), max(ys))))
        elif tag == "circle":
            x, y, r = number("cx"), number("cy"), number("r")
            found.append((name, [], (x - r, y - r, x + r, y + r)))
        elif tag == "rect" and element.get("width") not in ("100%", str(int(width))):
            x, y = float(element.get("x", 0)), float(element.get("y", 0))
            right, bottom = x + number("width"), y + number("height")
            found.append((name, [(x, y, right, y), (right, y, right, bottom),
                                 (right, bottom, x, bottom), (x, bottom, x, y)], None))
    return found


def segment_crosses(box, segment):
    """Whether the segment passes through the inside of the box (left, top, right, bottom):
    the segment clipped to the box (Liang and Barsky) keeps a part."""
    left, top, right, bottom = box
    x1, y1, x2, y2 = segment
    dx, dy = x2 - x1, y2 - y1
    start, end = 0.0, 1.0
    for p, q in ((-dx, x1 - left), (dx, right - x1), (-dy, y1 - top), (dy, bottom - y1)):
        if p == 0:
            if q <= 0:
                return False
        elif p < 0:
            start = max(start, q / p)
        else:
            end = min(end, q / p)
    return start < end


def segments_cross(one, other):
    """Whether two segments (x1, y1, x2, y2) cross each other: each one's ends lie on either
    side of the other, so that segments that only touch or meet at an end do not."""
    def side(segment, x, y):
        x1, y1, x2, y2 = segment
        return (x2 - x1) * (y - y1) - (y2 - y1) * (x - x1)

    return (side(one, *other[:2]) * side(one, *other[2:]) < 0
            and side(other, *one[:2]) * side(other, *one[2:]) < 0)


def boxes_overlap(one, other):
    return not (one[2] <= other[0] or other[2] <= one[0]
                or one[3] <= other[1] or other[3] <= one[1])


def text_box(text):
    # Half a pixel in from each side: a line that only touches a text's box is not a crossing.
    return (text["left"] + 0.5, text["top"] + 0.5, text["right"] - 0.5, text["bottom"] - 0.5)


def crossings(measured, svg):
    """Every (text, shape) where a line crosses a text or a marker covers part of it."""
    found = []
    for text in measured["texts"]:
        box = text_box(text)
        for name, segments, covered in shapes(svg):
            if (covered and boxes_overlap(box, covered)) or any(
                    segment_crosses(box, segment) for segment in segments):
                found.append((text["text"], name))
    return found


def overlapping_texts(measured):
    texts = measured["texts"]
    return [(one["text"], other["text"]) for index, one in enumerate(texts)
            for other in texts[index + 1:] if boxes_overlap(text_box(one), text_box(other))]


def outside(measured):
    """The texts not wholly inside the picture."""
    return [text["text"] for text in measured["texts"]
            if not (0 <= text["left"] < text["right"] <= measured["width"]
                    and 0 <= text["top"] < text["bottom"] <= measured["height"])]
