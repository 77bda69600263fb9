import json
import random
import time

import pytest

DEMO = ("Demo_Casino", "Demo Table")
STAKE_US = ("Stake_us", "Roulette Classic")

# The single-zero layout written out on its own, apart from the host's.
BLACK = {2, 4, 6, 8, 10, 11, 13, 15, 17, 20, 22, 24, 26, 28, 29, 31, 33, 35}
CHEVALS = [(8, 11), (13, 14), (15, 18), (17, 20), (27, 30)]
# (click, chips placed, numbers covered, pays x to 1)
BETS = [
    (lambda host: host.click_on_square(*DEMO, 0), 1, {0, 1, 2, 3}, 8),
    *[(lambda host, a=a, b=b: host.click_on_cheval(*DEMO, a, b), 1, {a, b}, 17)
      for a, b in CHEVALS],
    (lambda host: host.click_on_six(*DEMO, 11), 2, set(range(31, 37)), 5),
    (lambda host: host.click_on_black(*DEMO), 3, BLACK, 1),
]
CHIP_CENTS = 10


def balance(host, where=DEMO):
    return host.table_state(*where)["balance"]


def next_spin(host, where=DEMO):
    """From an open betting window: wait for betting to close and reopen; the new number."""
    assert host.bet_time_closed(*where) is True
    assert host.can_I_bet(*where) is True
    return host.result_check(*where, 1)


@pytest.mark.parametrize("number", range(37))
def test_spin_settles_the_layout_by_the_payout_table(host, number):
    host.queue_results(*DEMO, [number])
    host.can_I_bet(*DEMO)
    host.click_at_base_unit(*DEMO, "USD", CHIP_CENTS / 100, 100, 100, "v")
    for click, chips, _, _ in BETS:
        for _ in range(chips):
            click(host)
    staked = CHIP_CENTS * sum(chips for _, chips, _, _ in BETS)
    assert balance(host) == (100000 - staked) / 100

    assert next_spin(host) == number
    returned = sum(CHIP_CENTS * chips * (odds + 1)
                   for _, chips, covered, odds in BETS if number in covered)
    assert balance(host) == (100000 - staked + returned) / 100
    assert host.table_state(*DEMO)["layout"] == []


def test_spin_cycle_with_repeat_and_double_on_the_accelerated_clock(host):
    shared_generator = random.getstate()
    host.queue_results(*DEMO, [8, 5])
    opened = time.time()
    assert host.can_I_bet(*DEMO) is True
    assert time.time() == opened  # a new table opens for bets at once
    shown = host.table_state(*DEMO)["results"]

    host.click_at_base_unit(*DEMO, "USD", 1, 100, 100, "v")
    host.click_on_square(*DEMO, 0)
    host.click_on_cheval(*DEMO, 8, 11)
    host.click_on_black(*DEMO)
    host.click_at_undo(*DEMO, 100, 100)
    time.sleep(1)
    assert host.bet_time_closed(*DEMO) is True
    assert time.time() - opened == pytest.approx(15, abs=0.01)
    with pytest.raises(host.BetRefused, match="refused chip placed: bets closed"):
        host.click_on_square(*DEMO, 0)  # too late
    assert host.table_state(*DEMO)["layout"] == [("square 0-1-2-3", 1.0), ("cheval 8/11", 1.0)]

    assert host.can_I_bet(*DEMO) is True
    assert time.time() - opened == pytest.approx(20, abs=0.01)
    assert host.result_check(*DEMO, 1) == 8
    assert host.table_state(*DEMO)["results"][1:] == shown
    assert balance(host) == 1000 - 2 + 18

    host.click_at_repeat(*DEMO, 100, "v")
    host.click_at_double(*DEMO, 100, "v")
    assert sorted(host.table_state(*DEMO)["layout"]) == (
        [("cheval 8/11", 1.0)] * 2 + [("square 0-1-2-3", 1.0)] * 2)
    assert balance(host) == 1016 - 4
    assert next_spin(host) == 5
    assert balance(host) == 1012

    host.click_at_repeat(*DEMO, 100, "v")  # the doubled bet, as the last spin had it
    assert len(host.table_state(*DEMO)["layout"]) == 4 and balance(host) == 1008
    assert random.getstate() == shared_generator


def test_what_the_table_cannot_carry_out_raises_and_changes_nothing(host):
    host.configure(table_balance=1.5)
    host.can_I_bet(*DEMO)
    with pytest.raises(host.BetRefused, match="refused undo: no chip"):
        host.click_at_undo(*DEMO, 100, 100)
    host.click_at_base_unit(*DEMO, "USD", 1, 100, 100, "v")
    host.click_on_square(*DEMO, 0)
    too_low = r"balance too low \(the table's account: 0.50\)"
    for click in (lambda: host.click_on_cheval(*DEMO, 8, 11), lambda: host.click_on_black(*DEMO),
                  lambda: host.click_at_double(*DEMO, 100, "v")):
        with pytest.raises(host.BetRefused, match=too_low):
            click()
    assert host.table_state(*DEMO)["layout"] == [("square 0-1-2-3", 1.0)]
    assert balance(host) == 0.5
    reasons = [event["reason"] for event in host.events("refused")]
    assert reasons == ["no chip"] + ["balance too low"] * 3


def test_stake_us_reading_rule_reads_each_landed_number_once(host):
    host.save_last_results(*STAKE_US)
    read = []
    for _ in range(6):
        host.can_I_bet(*STAKE_US)
        if host.is_there_a_difference(*STAKE_US):
            host.save_last_results(*STAKE_US)
            read.append(host.result_check(*STAKE_US, 1))
        assert not host.is_there_a_difference(*STAKE_US)
        host.bet_time_closed(*STAKE_US)
    landed = [event["number"] for event in host.table_state(*STAKE_US)["events"]
              if event["event"] == "spin"]
    assert read == landed and len(landed) == 5


def test_wheel_follows_its_seed(host):
    def spins(seed):
        host.reset()
        host.configure(seed=seed)
        host.can_I_bet(*DEMO)
        return [next_spin(host) for _ in range(20)] + host.table_state(*DEMO)["results"]

    assert spins(3) == spins(3) != spins(4)


def test_table_configuration_and_readiness(host):
    host.configure(light_calls=3)
    assert [host.is_light(*STAKE_US) for _ in range(5)] == [True, True, True, False, False]

    with open(host.TABLES_FILE, encoding="utf-8") as file:
        casinos = json.load(file)["casinos"]
    assert "Stake_us" in casinos
    for casino, tables in casinos.items():
        for table in tables:
            assert len(host.max_bets(casino, table)) >= 4
    assert host.get_base_units("Nowhere", "No table", "USD") == []
    assert host.get_base_units(*DEMO, "XYZ") == []
