"""One simulated single-zero roulette table: wheel, betting clock, layout and account.

The table keeps time by the clock of the `time` module, looked up at every call so that
an accelerated clock put in its place is followed. Betting cycles start when the table
is made: bets are open for `open_seconds`, closed for `closed_seconds`, and at the end
of the cycle the ball lands, the layout is settled and the next cycle opens. Nothing
runs in the background: the table catches up with the clock whenever it is asked.
"""
import random
import time

from tessivar_chips import from_cents, to_cents

RED = frozenset({1, 3, 5, 7, 9, 12, 14, 16, 18, 19, 21, 23, 25, 27, 30, 32, 34, 36})
BLACK = frozenset(range(1, 37)) - RED
RESULTS_SHOWN = 50
RESULTS_AT_OPENING = 12
# A wait shorter than the clock's resolution would not move the time at all.
SHORTEST_WAIT = 0.001


# A position of the layout is (name, covered numbers); a hit returns 36 / len(numbers)
# times the stake, which is the single-zero payout (8 to 1 for a square, 17 to 1 for a
# cheval, 5 to 1 for a six-line, 1 to 1 for black) with the stake included.
def square(index):
    if index != 0:
        raise ValueError(f"no square {index!r} on the layout (0 is the square 0-1-2-3)")
    return ("square 0-1-2-3", frozenset({0, 1, 2, 3}))


def cheval(first, second):
    low, high = sorted((first, second))
    beside_zero = low == 0 and high in (1, 2, 3)
    same_row = high - low == 1 and low % 3 != 0
    same_column = high - low == 3
    if not (0 <= low and high <= 36 and (beside_zero or (low > 0 and (same_row or same_column)))):
        raise ValueError(f"{first} and {second} do not form a cheval")
    return (f"cheval {low}/{high}", frozenset({low, high}))


def six_line(index):
    if index not in range(1, 12):
        raise ValueError(f"no six-line {index!r} on the layout (1 to 11)")
    first = 3 * index - 2
    return (f"six-line {first}-{first + 5}", frozenset(range(first, first + 6)))


BLACK_BET = ("black", BLACK)

# The kinds of bet in the order of a table's max_bets, each with the count of numbers its
# positions cover: a position's stake (all its chips together) is held to its kind's limit.
LIMIT_KINDS = ("straight", "split", "street", "corner", "six_line", "dozen_or_column",
               "even_chance")
KIND_OF_COVERAGE = {1: "straight", 2: "split", 3: "street", 4: "corner", 6: "six_line",
                    12: "dozen_or_column", 18: "even_chance"}


class BetRefused(RuntimeError):
    """The table could not take a chip (bets closed, the account too low) or withdraw one.
    Raised from the click itself: a player who keeps their own account, as the strategy does,
    must not go on as if the table held the chip."""


class RouletteTable:
    def __init__(self, casino, name, config, *, seed, balance, open_seconds, closed_seconds,
                 light_calls, log):
        self.casino, self.name = casino, name
        self.chips = {currency: list(values) for currency, values in config["chips"].items()}
        self.max_bets = list(config["max_bets"])
        self.limits_cents = {kind: to_cents(limit)
                             for kind, limit in zip(LIMIT_KINDS, self.max_bets)}
        # The wheel's own generator: the interpreter's shared one belongs to the strategy.
        self.wheel = random.Random(None if seed is None else f"{seed}:{casino}:{name}")
        self.queued_results = []
        self.results = [self.wheel.randrange(37) for _ in range(RESULTS_AT_OPENING)]
        self.recorded_results = None
        self.spins_landed = 0
        self.balance_cents = to_cents(balance)
        self.layout = []          # (position, stake in cents), in the order placed
        self.previous_bet = []    # the last layout that a spin settled
        self.selected_chip = None  # cents
        self.light_calls_left = light_calls
        self.muted = False
        self.open_seconds = open_seconds
        self.cycle_seconds = open_seconds + closed_seconds
        # The cycle starts at the first look at the clock, not when the table is
        # first named (a lookup of its chips or limits): so an accelerated clock
        # installed for the session, after such lookups, starts it at the same
        # point of its cycle on every run.
        self.opened_at = None
        self._log = log

    def log(self, event, **details):
        self._log(event, casino=self.casino, table=self.name, **details)

    # The clock.
    def catch_up(self):
        """Land every spin whose cycle has ended; return the seconds into the current cycle."""
        if self.opened_at is None:
            self.opened_at = time.time()
        elapsed = time.time() - self.opened_at
        while self.spins_landed < elapsed // self.cycle_seconds:
            self._land()
        return elapsed % self.cycle_seconds

    def bets_open(self):
        return self.catch_up() < self.open_seconds

    def wait_until_open(self):
        while (into_cycle := self.catch_up()) >= self.open_seconds:
            time.sleep(max(self.cycle_seconds - into_cycle, SHORTEST_WAIT))

    def wait_until_closed(self):
        while (into_cycle := self.catch_up()) < self.open_seconds:
            time.sleep(max(self.open_seconds - into_cycle, SHORTEST_WAIT))

    def _land(self):
        number = self.queued_results.pop(0) if self.queued_results else self.wheel.randrange(37)
        staked = sum(stake for _, stake in self.layout)
        returned = sum(stake * 36 // len(numbers)
                       for (_, numbers), stake in self.layout if number in numbers)
        self.balance_cents += returned
        self.results.insert(0, number)
        del self.results[RESULTS_SHOWN:]
        self.spins_landed += 1
        if self.layout:
            self.previous_bet = self.layout
        self.layout = []
        self.log("spin", number=number, staked=from_cents(staked), returned=from_cents(returned),
                 balance=from_cents(self.balance_cents))

    # Reading the screen.
    def result_at(self, position):
        self.catch_up()
        if not 1 <= position <= len(self.results):
            raise IndexError(f"the table shows {len(self.results)} results, not {position}")
        return self.results[position - 1]

    def record_results(self):
        self.catch_up()
        self.recorded_results = (self.spins_landed, tuple(self.results))

    def results_changed(self):
        self.catch_up()
        return self.recorded_results != (self.spins_landed, tuple(self.results))

    def is_light(self):
        self.light_calls_left -= 1
        return self.light_calls_left >= 0

    # Chips and buttons.
    def select_chip(self, currency, chip):
        cents = to_cents(chip)
        if cents not in [to_cents(value) for value in self.chips.get(currency, [])]:
            raise ValueError(f"no chip of {chip} {currency} at {self.casino} / {self.name}")
        self.selected_chip = cents
        self.log("chip selected", currency=currency, chip=chip)

    def click(self, position):
        if self.selected_chip is None:
            raise RuntimeError("a position was clicked before any chip was selected")
        self._place([(position, self.selected_chip)], "chip placed")

    def repeat(self):
        self._place(self.previous_bet, "bet repeated")

    def double(self):
        self._place(self.layout, "bet doubled")

    def undo(self):
        reason = "no chip" if not self.layout else None if self.bets_open() else "bets closed"
        if reason:
            self._refuse("undo", reason)
        position, stake = self.layout.pop()
        self.balance_cents += stake
        self.log("chip withdrawn", position=position[0], stake=from_cents(stake))

    def account(self):
        self.catch_up()
        return from_cents(self.balance_cents)

    def position_limits(self):
        """The largest stake the table takes on a position of each kind."""
        return {kind: from_cents(cents) for kind, cents in self.limits_cents.items()}

    def _over_position_limit(self, bets):
        """Why the layout with `bets` added would hold a position above its kind's limit,
        or None."""
        held = {}
        for position, stake in self.layout + bets:
            held[position] = held.get(position, 0) + stake
        for (name, numbers), stake in held.items():
            kind = KIND_OF_COVERAGE[len(numbers)]
            limit = self.limits_cents.get(kind)
            if limit is not None and stake > limit:
                return (f"{name} would hold {from_cents(stake):,.2f}, above the table's "
                        f"{kind.replace('_', '-')} limit of {from_cents(limit):,.2f}")
        return None

    def _place(self, bets, event):
        """Put all the bets on the layout, or none: what the table cannot take raises."""
        bets = list(bets)
        total = sum(stake for _, stake in bets)
        reason = ("bets closed" if not self.bets_open()
                  else "balance too low" if total > self.balance_cents
                  else self._over_position_limit(bets))
        if reason:
            self._refuse(event, reason)
        self.balance_cents -= total
        self.layout.extend(bets)
        self.log(event, positions=[position[0] for position, _ in bets], stake=from_cents(total))

    def _refuse(self, action, reason):
        """The refusal goes to the table's log, then raises from the click."""
        self.log("refused", action=action, reason=reason)
        raise BetRefused(f"{self.casino} / {self.name} refused {action}: {reason} "
                         f"(the table's account: {from_cents(self.balance_cents):,.2f})")

    def state(self):
        self.catch_up()
        return {
            "balance": from_cents(self.balance_cents),
            "results": list(self.results),
            "layout": [(position[0], from_cents(stake)) for position, stake in self.layout],
            "selected_chip": None if self.selected_chip is None else from_cents(self.selected_chip),
            "bets_open": self.bets_open(),
            "spins_landed": self.spins_landed,
            "muted": self.muted,
        }
