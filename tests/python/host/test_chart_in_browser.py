"""The balance chart as a browser shows it: headless Chromium (Debian's chromium) reads the
picture, and lays it out inside a page that measures where each label landed."""
import contextlib
import json
import os
import re
import shutil
import signal
import subprocess
import xml.etree.ElementTree as ElementTree

import pytest

import Live_Graph

CHROMIUM = shutil.which("chromium")
pytestmark = pytest.mark.skipif(CHROMIUM is None,
                                reason="Debian's chromium is missing (scripts/setup.sh installs it)")
LABELS = ("goal-label", "floor-label", "start-label", "balance-label", "caption", "standing",
          "y-axis-title")
COLUMN = ("goal-label", "start-label", "balance-label", "floor-label")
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
const out = document.createElement("pre");
out.id = "measured";
out.textContent = JSON.stringify({width: picture.width, height: picture.height, texts});
document.body.appendChild(out);
"""


def dump_dom(url, profile):
    command = [CHROMIUM, "--headless", "--disable-gpu", "--no-first-run",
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


WON = ([1000, 992, 976, 1008, 1040.4, 961, 1025, 1100.4], 1100, 600, "Won")
# The main job's largest amounts: a balance and a goal of ten million, no floor.
LARGEST = ([1e7, 1e7 - 800, 1e7 + 200, 2e7 - 1.99], 2e7, 0, "Lost")


def draw_finished(host, data_dir, balances, goal_line, floor, outcome):
    Live_Graph.configure(currency="USD", goal_line=goal_line, loss_floor=floor)
    graph = Live_Graph.LiveGraph("Live Stats", "Morandel", "", balances[0])
    graph.update_graph("Morandel", list(range(len(balances))), balances, 0)
    host.save_data(["05/03/2025", "Demo_Casino", "Morandel", 1, balances[0],
                    goal_line - balances[0], balances[-1], outcome, "00:02:40"])
    graph.run()
    return data_dir / Live_Graph.FILE_NAME


@pytest.fixture
def finished_chart(host, data_dir):
    return draw_finished(host, data_dir, *WON)


def test_the_browser_reads_the_picture_with_its_labelled_lines(finished_chart, tmp_path):
    dom = dump_dom(finished_chart.as_uri(), tmp_path / "profile")
    assert "parsererror" not in dom
    root = ElementTree.fromstring(dom)
    found = {element.get("id"): element for element in root.iter() if element.get("id")}
    for name in ("goal-line", "floor-line", "start-line", "y-axis", "balance", *LABELS):
        assert name in found, name
    assert found["caption"].text == "Session finished: Won, final balance 1,100.40 USD · Spins: 7"
    assert found["goal-label"].text == "goal 1,100.00 USD"
    assert found["floor-label"].text == "loss floor 600.00 USD"
    assert found["start-label"].text == "start 1,000.00 USD"
    assert found["balance-label"].text == "balance 1,100.40 USD"
    assert found["standing"].text == "Ended 0.40 USD above the goal"


@pytest.mark.parametrize("session", [WON, LARGEST], ids=["won", "largest"])
def test_every_label_is_drawn_inside_the_picture_and_apart(host, data_dir, tmp_path, session):
    balances, goal_line, floor, _ = session
    chart = draw_finished(host, data_dir, *session)
    page = tmp_path / "page.html"
    page.write_text(f"<!DOCTYPE html><html><body>{chart.read_text()}"
                    f"<script>{MEASURE}</script></body></html>", encoding="utf-8")
    dom = dump_dom(page.as_uri(), tmp_path / "profile")
    measured = json.loads(re.search(r'<pre id="measured">(.*?)</pre>', dom, re.S)[1]
                          .replace("&quot;", '"').replace("&amp;", "&"))
    assert (measured["width"], measured["height"]) == (Live_Graph.WIDTH, Live_Graph.HEIGHT)
    texts = measured["texts"]
    for text in texts:
        assert text["right"] > text["left"] and text["bottom"] > text["top"], text
        assert 0 <= text["left"] and text["right"] <= measured["width"], text
        assert 0 <= text["top"] and text["bottom"] <= measured["height"], text
    tick_values = [float(text["text"].replace(",", "")) for text in texts
                   if text["cls"] == "y-tick-label"]
    levels = [*balances, goal_line, floor]
    assert min(tick_values) <= min(levels) and max(tick_values) >= max(levels)  # spans them all
    labels = [text for text in texts if text["id"] in LABELS]
    assert len(labels) == len(LABELS)
    for index, one in enumerate(labels):
        for other in labels[index + 1:]:
            apart = (one["right"] <= other["left"] or other["right"] <= one["left"]
                     or one["bottom"] <= other["top"] or other["bottom"] <= one["top"])
            assert apart, (one, other)
    # The level labels stand right of the plot, clear of the balance line, the highest
    # level on top.
    column = [text for text in texts if text["id"] in COLUMN]
    assert len(column) == len(COLUMN)
    assert all(text["left"] > Live_Graph.RIGHT for text in column)
    by_height = sorted(column, key=lambda text: text["top"])
    by_level = sorted(column, key=lambda text: -float(text["text"].split()[-2].replace(",", "")))
    assert by_height == by_level
