"""The main job on the stand-in host: ask the Morandel module for the probability
of reaching the goal at a table of the stand-in host and for the base unit it
recommends there, as the desktop application would before a session; then
play one live session at that simulated table with the recommended base unit
(or the one chosen with --base-unit) and show its outcome, its records, its
e-mail report and its balance chart. With --decide it shows first, in a table and a
picture, the best base unit for goals and max losses around the player's."""
import signal
import sys

INTERRUPTED = 130  # the shell's status for a program ended by Ctrl+C
OUTPUT_GONE = 128 + signal.SIGPIPE  # and for one whose output's reader went away


class Ended(KeyboardInterrupt):
    """SIGTERM or SIGHUP: the main job ends as Ctrl+C ends it, with the shell's status for
    that signal."""

    def __init__(self, number):
        super().__init__(signal.Signals(number).name)
        self.status = 128 + number


def end_by_signal(number, frame):
    raise Ended(number)


for _number in (signal.SIGTERM, signal.SIGHUP):
    if signal.getsignal(_number) != signal.SIG_IGN:  # a job started to ignore it goes on
        signal.signal(_number, end_by_signal)


def cause(interruption):
    """What interrupted the job: Ctrl+C, or the signal's name."""
    return str(interruption) if isinstance(interruption, Ended) else "Ctrl+C"


def interrupted(stage, where, interruption):
    by = f" by {interruption}" if isinstance(interruption, Ended) else ""
    print(f"Interrupted{by} during {stage}: {where}", flush=True)
    return interruption.status if isinstance(interruption, Ended) else INTERRUPTED


try:  # Ctrl+C while the modules load is one line as well
    import contextlib
    import json
    import os
    import shutil
    import tempfile

    import Live_Graph
    import Morandel
    import Tessivar
    import decision_lines
    import decision_table
    import demo_options
    import demo_plan
    import position_limits
    import recommendation
    import session_words
    import sim_clock
    from demo_options import FORM_WAIT
    from demo_view import HEADER, SessionView
    from session_words import counted, money
except KeyboardInterrupt as error:
    sys.exit(interrupted("the start", "nothing was stored", error))

LIVE_SESSION = "the live session"


class DataFolder:
    """APPDATA: the player's own, or a temporary one that goes at the end unless it is
    to be kept."""

    def __init__(self, keep):
        self.temporary = None
        if not os.environ.get("APPDATA"):  # an empty one would put the folder in the cwd
            self.temporary = tempfile.mkdtemp(prefix="morandel-demo-")
            os.environ["APPDATA"] = self.temporary
        # Every path printed opens from wherever the player stands (scripts/demo.sh makes
        # a relative one absolute before it leaves the player's folder).
        os.environ["APPDATA"] = os.path.abspath(os.environ["APPDATA"])
        self.keep = keep

    def path(self):
        return Tessivar.data_folder()

    def removed_at_end(self):
        return bool(self.temporary) and not self.keep

    def clean_up(self):
        if self.removed_at_end():
            shutil.rmtree(self.temporary, ignore_errors=True)

    def where(self):
        """Where the records, the report and the chart can be read after the run."""
        if self.removed_at_end():
            return "in a temporary folder, removed now (--keep keeps it)"
        return f"in {self.path()}"


class Stage:
    """What the main job is doing, for the line that Ctrl+C leaves."""

    def __init__(self):
        self.name = "the preparation"
        self.view = None
        self.decision_picture = None  # the picture of --decide, once written

    def __str__(self):
        view = self.view
        if view is None:
            return self.name
        name = self.name
        if name == LIVE_SESSION and view.row_saved:  # the session's own end
            name = ("the sending of the e-mail report" if view.report_via is None
                    else "the last drawing of the balance chart")
        return (f"{name} after {counted(view.settled_spins, 'settled spin')} and "
                f"{view.spins_waited:,} spent waiting")


def save_settings_form(wait):
    path = os.path.join(Tessivar.data_folder(), "form_data.txt")
    with open(path, "w") as form:
        json.dump({"wait": str(wait)}, form)


def end_failure(view, error):
    """The line for an error at the session's end, after its records were stored."""
    if view.report_via is None:
        return f"The e-mail report was not sent: {type(error).__name__}: {error}"
    return f"The balance chart was not finished: {type(error).__name__}: {error}"


def finish_chart(folder):
    """Run the chart that the session, stopped after storing its row, did not run. The
    session's failure is the one to tell: a chart that cannot be finished keeps its caption."""
    with contextlib.suppress(OSError):
        Live_Graph.finish(folder)


def left_by_a_stopped_session(view, folder, decision_picture):
    """What a session stopped part way has stored, and where."""
    if view.row_saved:
        finish_chart(folder)
        where = (f"the session's row is stored in {os.path.join(folder, Tessivar.RECORDS_FILE)}"
                 f"{'' if view.report_via else ', its e-mail report was not sent'}")
    else:
        where = "no session row was stored and no e-mail report sent"
    chart = Live_Graph.chart_path(folder)
    return where + (f"; the balance chart so far is {chart}"
                    if chart and os.path.isfile(chart) else "") + (
        f"; the decision picture is {decision_picture}" if decision_picture else "")


def play_session(options, base_unit, stakes, wait, stage):
    """Play the session; return the error that ended it after its records were stored."""
    if options.wait == 0:
        save_settings_form(FORM_WAIT)
    view = SessionView(stakes, wait)
    clock = contextlib.nullcontext() if options.real_time else sim_clock.accelerated()
    print(f"\nLive session at {options.casino} / {options.table}, base unit {base_unit:g}"
          f" ({'real time' if options.real_time else 'accelerated clock'}):")
    print(HEADER)
    stage.name, stage.view = LIVE_SESSION, view
    Live_Graph.watch(view.chart_updated)
    Tessivar.watch(view.table_event)
    try:
        with clock:
            Morandel.Morandel_Strategy(options.casino, options.table, options.currency,
                                       base_unit, options.balance, options.goal,
                                       options.max_loss, options.wait, options.to_addr,
                                       "demo", True)
    except Exception as error:  # noqa: BLE001 - reported below, after the outcome
        if not view.row_saved:
            raise
        return view, error
    finally:
        view.end_waiting_line()
        Tessivar.unwatch(view.table_event)
        Live_Graph.unwatch(view.chart_updated)
    return view, None


def report_session(options, rules, view, failure, data, over, decision_picture):
    folder = Tessivar.data_folder()
    records = os.path.join(folder, Tessivar.RECORDS_FILE)
    stored = Tessivar.stored_sessions()[-1]
    final_balance, outcome, total_time = (stored[name] for name in
                                          ("final_balance", "outcome", "total_time"))
    table_balance = Tessivar.table_state(options.casino, options.table)["balance"]
    reason = session_words.end_reason(
        outcome, balance=final_balance, start=stored["initial_balance"],
        goal_balance=rules["goal_balance"], loss_floor=rules["loss_floor"],
        table_limit=demo_plan.table_limit(options), last_stake=view.last_stake,
        stakes=rules["stakes"], last_returned=view.last_spin and view.last_spin["returned"],
        position_over=over)
    print(f"Outcome: {outcome} ({reason})")
    print(f"Final balance: {money(final_balance, options.currency)} "
          f"(the table's own account: {money(table_balance)})")
    played = stored["spins"][-1]
    print(f"Spins played: {played:,}, and {view.spins_waited:,} spent waiting "
          f"({counted(played + view.spins_waited, 'spin')} in all), session time {total_time}")
    if data.removed_at_end():
        written = ("Records, e-mail report, balance chart and decision picture"
                   if decision_picture else "Records, e-mail report and balance chart")
        print(f"{written}: {data.where()}")
    else:
        print(f"Records: {records}")
        print(f"E-mail report: {view.report_via or 'not sent'}")
        print(f"Balance chart: {Live_Graph.chart_path(folder)}")
        if decision_picture:
            print(f"Decision picture: {decision_picture}")
    if failure is not None:
        print(end_failure(view, failure))


def run(options, data, stage):
    Tessivar.configure(seed=options.seed, table_balance=options.balance)
    wait, source = ((options.wait, "--wait") if options.wait else
                    (FORM_WAIT, "--wait 0: from the saved settings form, which the demo saves"))
    rules = Morandel.Morandel_Session_Rules(options.balance, options.goal, options.max_loss)
    for line in demo_plan.amount_lines(options, rules, wait, source):
        print(line)
    Live_Graph.configure(casino=options.casino, table=options.table,
                         currency=options.currency, goal_line=rules["goal_balance"],
                         loss_floor=rules["loss_floor"], table_limit=demo_plan.table_limit(options))
    base_unit, odds = recommendation.session_base_unit(options, stage, rules)
    rules = Morandel.Morandel_Session_Rules(options.balance, options.goal, options.max_loss,
                                            base_unit)
    decision_lines.show(options, base_unit, wait)
    over = position_limits.show(options, base_unit)
    if options.decide:
        stage.name = "the decision"
        stage.decision_picture = decision_table.show(options, wait, data.path())
    Live_Graph.configure(base_unit=base_unit, stakes=rules["stakes"], position_over=over)
    for line in recommendation.warnings(options, rules, base_unit, odds):
        print(line)
    view, failure = play_session(options, base_unit, rules["stakes"], wait, stage)
    stage.name = "the report of the session"
    if failure is not None:
        data.keep = True  # the player will want to look at what was stored
        finish_chart(data.path())
    report_session(options, rules, view, failure, data, over, stage.decision_picture)
    return 0 if failure is None else 1


def stopped(options, stage, error, where):
    """The line for an error that stopped the job; a bet the table refused said plainly."""
    refusal = stage.view and stage.view.refusal
    if isinstance(error, Tessivar.BetRefused) and refusal:
        account = Tessivar.table_state(options.casino, options.table)["balance"]
        return (f"Stopped during {stage}: "
                f"{session_words.refused(refusal, account, options.currency)}; {where}")
    return f"Stopped during {stage} by {type(error).__name__}: {error}; {where}"


def main():
    stage = Stage()
    try:
        options = demo_options.parse_arguments(__doc__)
        data = DataFolder(options.keep)
        try:
            data.path()  # made now: a folder that cannot be made stops the job before any work
        except OSError as error:
            print(f"demo: APPDATA={os.environ['APPDATA']!r}: the data folder cannot be made: "
                  f"{error}", file=sys.stderr)
            return 2
    except KeyboardInterrupt as error:
        return interrupted(stage, "nothing was stored", error)
    try:
        status = run(options, data, stage)
    except BrokenPipeError:  # the reader of the output has gone (`| head`): nobody to tell
        os.dup2(os.open(os.devnull, os.O_WRONLY), sys.stdout.fileno())
        status = OUTPUT_GONE
    except (KeyboardInterrupt, Exception) as error:  # noqa: BLE001 - one line for the player
        if stage.view is not None:
            data.keep = True
            where = left_by_a_stopped_session(stage.view, data.path(), stage.decision_picture)
            with contextlib.suppress(OSError):
                Live_Graph.interrupt(data.path(), cause(error) if isinstance(
                    error, KeyboardInterrupt) else type(error).__name__)
        else:
            where = "nothing was stored"
        if isinstance(error, KeyboardInterrupt):
            status = interrupted(stage, where, error)
        else:
            print(stopped(options, stage, error, where), flush=True)
            status = 1
    finally:
        data.clean_up()
    return status


if __name__ == "__main__":
    sys.exit(main())
