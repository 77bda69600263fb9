"""The wait count from the saved form file: read_data_from_file, process_data
and the session start that consumes the file, including a host that writes
the form from another thread while the session waits for it."""
import faulthandler
import json
import os
import threading
import time

import pytest

import Morandel
from models.scripted_host import Script

REAL_SLEEP = time.sleep
ARGS = ("c", "t", "EUR", 1, 100, 5, 50, 0, "p@x.org", "v", False)


@pytest.fixture
def form_file(tmp_path):
    return tmp_path / "appdata" / "Ostrivel_Roulette" / "form_data.txt"


@pytest.fixture
def waits(monkeypatch):
    """The wait counts that the session hands to scan_n_numbers."""
    seen = []
    monkeypatch.setattr(Morandel, "scan_n_numbers", lambda *args: seen.append(args[6]))
    return seen


def save_form(path, text):
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(text)


def start_session(play):
    return play(Morandel.Morandel_Strategy, *ARGS, script_of=lambda: Script(results=[8]))


@pytest.mark.parametrize("form, wait_count", [
    ('{"wait": "4", "name": "x"}', 4), ('{"wait": 4}', 4), ('{"wait": 4.7}', 4),
    ('{"wait": " 3 "}', 3), ('{"wait": "+2"}', 2), ('{"wait": true}', 1),
    ('{"wait": ""}', None), ('{"wait": " "}', None), ('{"wait": 0}', None),
    ('{"wait": false}', None), ('{"wait": null}', None), ('{"name": "x"}', None),
    ('{"wait": "-2"}', None),
])
def test_wait_count_from_the_form(play, form_file, waits, form, wait_count):
    save_form(form_file, form)
    _, error = start_session(play)
    assert error is None
    assert waits == ([] if wait_count is None else [wait_count])
    assert all(type(wait) is int for wait in waits)
    assert form_file.stat().st_size == 0  # each saved form serves one session start


@pytest.mark.parametrize("form, failure", [
    ('{"wait": "  "}', ValueError), ('{"wait": "abc"}', ValueError),
    ('{"wait": "2.5"}', ValueError), ('{"wait": [2]}', TypeError),
    ("  \n", json.JSONDecodeError), ("[1, 2]", AttributeError),
])
def test_a_form_that_gives_no_wait_count_fails_before_the_table(play, form_file, form,
                                                                failure):
    save_form(form_file, form)
    host, error = start_session(play)
    assert type(error) is failure
    assert host.trace == []


def test_missing_file_or_folder_setting_fails_before_the_table(play, form_file, monkeypatch):
    host, error = start_session(play)
    assert isinstance(error, FileNotFoundError) and host.trace == []
    assert form_file.parent.is_dir()  # the data folder is made first
    monkeypatch.delenv("APPDATA")
    host, error = start_session(play)
    assert isinstance(error, KeyError) and host.trace == []


def test_a_wait_count_given_leaves_the_form_alone(play, tmp_path, waits):
    _, error = play(Morandel.Morandel_Strategy, *ARGS[:7], 2, *ARGS[8:],
                    script_of=lambda: Script(results=[8]))
    assert error is None and waits == [2]
    assert not (tmp_path / "appdata").exists()


def test_read_data_from_file_and_process_data(tmp_path):
    path = tmp_path / "form.txt"
    path.write_text("")
    assert Morandel.read_data_from_file(str(path)) is None
    path.write_text('{"wait": "3", "other": [1]}')
    data = Morandel.read_data_from_file(file_path=path)
    assert data == {"wait": "3", "other": [1]}
    assert Morandel.process_data(data) == "3" and Morandel.process_data(data={}) is None
    path.write_text("[1")
    with pytest.raises(json.JSONDecodeError):
        Morandel.read_data_from_file(path)
    with pytest.raises(FileNotFoundError):
        Morandel.read_data_from_file(tmp_path / "missing.txt")
    with pytest.raises(AttributeError):
        Morandel.process_data([1])


@pytest.fixture
def hang_guard():
    """A session that never gives the writer thread its turn would wait forever."""
    faulthandler.dump_traceback_later(60, exit=True)
    yield
    faulthandler.cancel_dump_traceback_later()


def writer(action):
    thread = threading.Thread(target=action, daemon=True)
    thread.start()
    return thread


def test_empty_form_file_waits_for_the_host_writing_from_another_thread(
        play, form_file, waits, hang_guard):
    save_form(form_file, "")
    os.utime(form_file, ns=(0, 0))

    def host_saves_the_form():
        while form_file.stat().st_mtime_ns == 0:  # until the session has emptied it
            REAL_SLEEP(0.001)
        REAL_SLEEP(0.05)
        staged = form_file.with_suffix(".tmp")
        staged.write_text('{"wait": "2"}')
        os.replace(staged, form_file)

    thread = writer(host_saves_the_form)
    _, error = start_session(play)
    thread.join()
    assert error is None and waits == [2]
    assert form_file.read_text() == '{"wait": "2"}'  # a form read while waiting stays


# A form cut off by the reader: inside the JSON, and inside a character of
# more than one byte in the default encoding (UTF-8 here).
HALF_WRITTEN = [(b'{"wait": ', b"3}", json.JSONDecodeError),
                ('{"name": "Zoë'.encode()[:-1], 'ë", "wait": 3}'.encode()[1:],
                 UnicodeDecodeError)]


@pytest.mark.skipif(__import__("locale").getpreferredencoding(False) != "UTF-8",
                    reason="the form's text is written in UTF-8")
@pytest.mark.parametrize("first_part, rest, half_read_error", HALF_WRITTEN)
@pytest.mark.parametrize("first_content", ["", "null"])
def test_a_half_written_form_is_read_again(play, form_file, waits, monkeypatch, hang_guard,
                                           first_content, first_part, rest, half_read_error):
    save_form(form_file, first_content)
    own_read = Morandel.read_data_from_file
    waiting, half_read = threading.Event(), threading.Event()
    outcomes = []

    def observed_read(path):
        try:
            data = own_read(path)
        except half_read_error:
            outcomes.append("undecodable")
            half_read.set()
            raise
        outcomes.append(data)
        if len(outcomes) > 1:  # a read after the session has emptied the file
            waiting.set()
        return data

    monkeypatch.setattr(Morandel, "read_data_from_file", observed_read)

    def host_writes_slowly():
        waiting.wait(10)
        with open(form_file, "wb") as file:
            file.write(first_part)
            file.flush()
            half_read.wait(10)
            file.write(rest)

    thread = writer(host_writes_slowly)
    _, error = start_session(play)
    thread.join()
    assert error is None and waits == [3]
    assert outcomes[0] is None and "undecodable" in outcomes and outcomes[-1]["wait"] == 3


def test_a_form_path_that_is_no_regular_file_fails_before_anything_else(play, form_file,
                                                                        hang_guard):
    form_file.parent.mkdir(parents=True)
    os.mkfifo(form_file)  # emptying it would wait for a reader for ever
    host, error = start_session(play)
    assert type(error) is OSError and "not a regular file" in str(error), error
    assert str(form_file) in str(error)
    assert host.trace == []
