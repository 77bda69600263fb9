"""The live session as the player follows it: a line per spin played, from the table's
events and the chart's updates, and the numbers seen while waiting for a run of uncovered
numbers. A bet the table refuses ends the session (the stand-in's table raises from the
click): the view keeps the refusal for the line that tells the end."""
from session_words import money, money_change

BET_EVENTS = ("bet repeated", "bet doubled")
NUMBERS_A_LINE = 20
# The columns of a spin line and their widths. A balance can pass 10,000,000.00 (the
# largest balance and goal the options allow make 20,000,000.00); the tables' limits keep
# every stake below 100,000.00.
COLUMNS = {"spin": 5, "number": 6, "staked": 10, "won/lost": 10, "balance": 13,
           "next stake": 10, "level": 5}


def spin_line(*cells):
    """The cells (one a column, formatted already) aligned under the header."""
    return "  ".join(f"{cell:>{width}}" for cell, width in zip(cells, COLUMNS.values()))


HEADER = spin_line(*COLUMNS)


class SessionView:
    """`stakes`: the stake of each level, level 1 first (Morandel_Session_Rules)."""

    def __init__(self, stakes, wait, print_line=print):
        self.first_stake = stakes[0]
        self.levels = {stake: level for level, stake in enumerate(stakes, 1)}
        self.wait = wait
        self.print_line = print_line
        self.bet_placed = False    # in the current pass, before its spin lands
        self.last_spin = None      # the table's event of the spin that settled the last bet
        self.waiting_shown = None   # how many numbers the current wait has shown
        self.spins_waited = 0
        self.settled_spins = 0     # the session's own count, from the chart
        self.last_stake = None     # the stake of the last spin settled, as the table took it
        self.refusal = None        # the table's event of a bet it refused
        self.started = False       # the session's first point was shown
        self.row_saved = False     # the host has stored the session's row
        self.report_via = None     # where the host sent the e-mail report

    def show(self, line):
        self.end_waiting_line()
        self.print_line(line, flush=True)

    def end_waiting_line(self):
        if self.waiting_shown is not None:
            self.print_line(flush=True)
            self.waiting_shown = None

    # Tessivar.watch
    def table_event(self, event):
        kind = event["event"]
        if kind == "spin":
            self.spin_landed(event)
        elif kind in BET_EVENTS or (kind == "chip placed" and event["positions"] != ["black"]):
            self.bet_placed = True
        elif kind == "refused":
            self.refusal = event
        elif kind == "sending report":
            self.show(f"Sending the e-mail report to {event['to_addr']} via {event['server']}")
        elif kind == "session saved":
            self.row_saved = True
        elif kind == "report sent":
            self.report_via = event["via"]

    def spin_landed(self, event):
        if self.bet_placed or event["staked"]:
            self.last_spin = event
            self.bet_placed = False
            return
        self.spins_waited += 1
        if self.waiting_shown is None:
            self.waiting_shown = 0
            self.print_line(f"{'':>5}  waiting for {self.wait} uncovered in a row:", end="",
                            flush=True)
        elif self.waiting_shown % NUMBERS_A_LINE == 0:
            self.print_line(f"\n{'':>5}  {self.waiting_shown:>7} spins waited so far:", end="",
                            flush=True)
        self.waiting_shown += 1
        self.print_line(f" {event['number']:>2}", end="", flush=True)

    # Live_Graph.watch
    def chart_updated(self, xs, ys, stake):
        self.bet_placed = False
        spin, balance = xs[-1], ys[-1]
        self.settled_spins = spin
        # The session's first point carries no stake: its first bet follows. A session that
        # plays nothing ends on that same point.
        if not self.started:
            self.started = True
            self.show(spin_line(spin, "", "", "", money(balance), money(self.first_stake), 1))
            return
        played = self.last_spin if spin else None
        if played is None:
            number = staked = result = ""
        else:
            number = played["number"]
            self.last_stake = played["staked"]
            staked = money(played["staked"])
            result = money_change(played["returned"] - played["staked"])
        next_stake, level = ("end", "") if not stake else (money(stake), self.levels[stake])
        self.show(spin_line(spin, number, staked, result, money(balance), next_stake, level))
