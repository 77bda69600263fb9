"""The README's main job plays a whole session on the accelerated clock."""
import os
import re
import sys

import Tessivar
import demo


def test_demo_plays_a_session_and_says_where_its_records_are(tmp_path, monkeypatch, capsys):
    monkeypatch.setenv("APPDATA", str(tmp_path))
    monkeypatch.delenv("TESSIVAR_SMTP_HOST", raising=False)
    build = os.environ.get("MORANDEL_BUILD_DIR", "build")
    monkeypatch.setenv("MORANDEL_COMMAND", os.path.join(build, "cli", "morandel"))
    monkeypatch.setattr(sys, "argv", ["demo.py", "--balance", "200", "--goal", "20",
                                      "--max-loss", "100", "--wait", "0", "--seed", "4"])
    Tessivar.reset()
    try:
        demo.main()
    finally:
        Tessivar.reset()
    lines = capsys.readouterr().out.splitlines()
    assert lines[1].startswith("Probability of reaching the goal with base unit 1: ")
    assert lines[4].startswith("Recommended base unit at Demo_Casino / Demo Table (USD): ")
    for exact in (lines[2], lines[5]):
        assert re.fullmatch(r"  exactly [\d.]+ %; the 1000-session estimate falls in "
                            r"[\d.]+ to [\d.]+ % 9\d % of the time", exact), exact
    said = dict(line.split(": ", 1) for line in lines if ": " in line)
    assert said["Outcome"] in ("Won", "Lost", "Table Limit", "Tied")
    final, table = re.fullmatch(r"([\d.]+) USD \(the table's own account: ([\d.]+)\)",
                                said["Final balance"]).groups()
    assert final == table
    for name in ("Records", "E-mail report", "Balance chart"):
        assert said[name].startswith(str(tmp_path))
    assert (tmp_path / "Ostrivel_Roulette" / "form_data.txt").stat().st_size == 0
