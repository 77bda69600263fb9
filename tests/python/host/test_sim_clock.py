import threading
import time

import pytest

import sim_clock


def test_virtual_clock_takes_the_place_of_time_and_gives_it_back():
    real = (time.time, time.sleep)
    with sim_clock.accelerated(start=1000.0):
        assert time.time() == 1000.0
        time.sleep(3600)
        assert time.time() == 4600.0

        def sleeper():
            for _ in range(500):
                time.sleep(0.5)

        threads = [threading.Thread(target=sleeper) for _ in range(8)]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()
        assert time.time() == 4600.0 + 8 * 500 * 0.5
        with pytest.raises(ValueError):
            time.sleep(-1)
        with pytest.raises(RuntimeError):
            sim_clock.install()
    assert (time.time, time.sleep) == real


def test_a_clock_installed_after_another_starts_where_that_one_stopped():
    """Sessions played one after another on accelerated clocks are dated in play order."""
    with sim_clock.accelerated():
        time.sleep(86400)  # a day of play, far ahead of the real time
        stopped = time.time()
        assert sim_clock.installed()
    assert not sim_clock.installed()
    with sim_clock.accelerated():
        assert time.time() >= stopped
