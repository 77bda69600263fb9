"""The live session written plainly in Python, as the system reads: the
oracle whose calls to the host, pauses and records the C++ module must match
exactly (names, arguments, their kinds, order). Everything outside is reached
through `ns`, the module whose bindings (Tessivar, Live_Graph, time, os,
json, datetime) a test has replaced."""

from models import host_contract as contract
from models.settlement import WINNING_NUMBERS, loss_floor, paid_balance

CHEVAL_PAIRS = [(8, 11), (13, 14), (15, 18), (17, 20), (27, 30)]
DEFAULT_FROM_ADDR = "morandel-reports@localhost"


def read_data_from_file(ns, file_path):
    if ns.os.path.getsize(file_path) == 0:
        return None
    with open(file_path, "r") as file:
        return ns.json.load(file)


def process_data(data):
    return data.get("wait")


def wait_count_from_form(ns):
    folder = ns.os.path.join(ns.os.environ["APPDATA"], "Ostrivel_Roulette")
    if not ns.os.path.exists(folder):
        ns.os.makedirs(folder)
    file_path = ns.os.path.join(folder, "form_data.txt")
    data = read_data_from_file(ns, file_path)
    open(file_path, "w").close()
    while data == None:  # noqa: E711 (equality, as the system tests it)
        try:
            data = read_data_from_file(ns, file_path)
        except ns.json.JSONDecodeError:  # the host is still writing
            data = None
    wait = process_data(data)
    if wait == False or wait == " " or wait == "" or wait == None:  # noqa: E711, E712
        return 0
    return int(wait)


def scan_n_numbers(ns, casino, table, currency, balance, initial_balance, version, scan_times,
                   just_start):
    host = ns.Tessivar
    numbers = []

    def read(position):
        nonlocal numbers
        result = contract.winning_number(host, casino, table, position)
        if result in WINNING_NUMBERS:
            numbers = []
            return False
        numbers.append(result)
        return True

    host.save_last_results(casino, table)
    while True:
        host.can_I_bet(casino, table)
        difference = host.is_there_a_difference(casino, table)
        if casino == "Stake_us" and difference:
            host.save_last_results(casino, table)
        if just_start == True and casino != "Stake_us":  # noqa: E712
            for i in range(1, scan_times + 1):
                if not read(i):
                    break
            just_start = False
        elif casino == "Stake_us" and just_start == True:  # noqa: E712
            read(1)
            just_start = False
        elif casino == "Stake_us" and difference:
            read(1)
        elif casino == "Stake_us":
            pass
        else:
            read(1)
        if len(numbers) == scan_times:
            return None
        if casino != "Stake_us":
            base_units_available = contract.chip_values(host, casino, table, currency)
            host.click_at_base_unit(casino, table, currency, min(base_units_available), balance,
                                    initial_balance, version)
            host.click_on_black(casino, table)
            ns.time.sleep(0.1)
            host.click_at_undo(casino, table, balance, initial_balance)
        host.bet_time_closed(casino, table)


def place_bet(ns, casino, table, currency, version, initial_balance, balance, level, bet_amount,
              should_I_repeat):
    host = ns.Tessivar

    def chips_for(amount):
        return contract.chip_combination(host, casino, table, currency, amount, version)

    def lay(unit_counts_dict, click):
        for base_unit_1, count in unit_counts_dict:
            host.click_at_base_unit(casino, table, currency, base_unit_1, balance,
                                    initial_balance, version)
            for _ in range(count):
                click()
                ns.time.sleep(0.01)

    if level == 1:
        unit = round(bet_amount / 8, 2)
        lay(chips_for(unit),
            lambda: host.click_on_square(casino, table, 0))
        unit_counts_dict = chips_for(unit)
        for split1, split2 in CHEVAL_PAIRS:
            lay(unit_counts_dict, lambda: host.click_on_cheval(casino, table, split1, split2))
        six = round(2 * bet_amount / 8, 2)
        lay(chips_for(six),
            lambda: host.click_on_six(casino, table, 11))
    elif should_I_repeat == 1:
        host.click_at_repeat(casino, table, initial_balance, version)
        ns.time.sleep(0.05)
        should_I_repeat = 0
    else:
        host.click_at_repeat(casino, table, initial_balance, version)
        ns.time.sleep(0.05)
        host.click_at_double(casino, table, initial_balance, version)
        ns.time.sleep(0.05)
    return should_I_repeat


def morandel_strategy(ns, casino, table, currency, base_unit, initial_balance, goal, max_loss,
                      number, to_addr, version, liveStats):
    host = ns.Tessivar
    if not round(8 * base_unit, 2) > 0:
        raise ValueError("base_unit gives no positive first stake")
    contract.require_bet_laid_exactly(base_unit)
    contract.require_host_operations(ns, liveStats)
    if number == 0:
        number = wait_count_from_form(ns)
    start = ns.time.time()
    initial_balance = round(initial_balance, 2)
    last_balance = balance = initial_balance
    max_loss = round(max_loss, 2)
    goal = round(goal, 2)
    max_corner = contract.corner_limit(host, casino, table)
    level, bet_amount, should_I_repeat = 1, round(8 * base_unit, 2), 0
    scan_due, just_start, spin = 1, 1, 1
    spins, balances = [], []
    mute_called = message_told = 0
    while host.is_light(casino, table):
        if mute_called == 0:
            host.mute(casino, table)
            mute_called = 1
        if message_told == 0:
            host.speak_message()
            ns.time.sleep(7)
            host.speak_message()
            message_told = 1
    if liveStats:
        live_graph = ns.Live_Graph.LiveGraph("Live Stats", "Morandel", "assets/Tessivar_logo.ico",
                                             initial_balance)
        live_graph.update_graph("Morandel", [0], [initial_balance], 0)
        live_graph.keep_alive()

    floor = loss_floor(initial_balance, max_loss)
    while (balance >= floor + round(bet_amount, 2)
           and balance < initial_balance + goal
           and round(bet_amount / 6, 2) <= max_corner):
        if host.can_I_bet(casino, table):
            spins.append(spin - 1)
            balances.append(balance)
            if just_start != 1 and liveStats:
                live_graph.update_graph("Morandel", spins, balances, round(bet_amount, 2))
                live_graph.keep_alive()
            if number > 0 and scan_due == 1:
                scan_n_numbers(ns, casino, table, currency, balance, initial_balance, version,
                               number, just_start)
                scan_due = 0
            should_I_repeat = place_bet(ns, casino, table, currency, version, initial_balance,
                                        balance, level, bet_amount, should_I_repeat)
        balance = round(balance - round(bet_amount, 2), 2)
        ns.time.sleep(1)
        just_start = 0
        if not host.bet_time_closed(casino, table):
            continue
        if not host.can_I_bet(casino, table):
            continue
        spin += 1
        result = contract.winning_number(host, casino, table, 1)
        if result in WINNING_NUMBERS:
            balance = paid_balance(balance, bet_amount, result)
            if balance >= round(last_balance, 2):
                last_balance = round(balance, 2)
                level, should_I_repeat, scan_due = 1, 0, 1
            else:
                should_I_repeat = 1
        else:
            level += 1
            should_I_repeat = 0
        bet_amount = round(2 ** (level - 1) * 8 * base_unit, 2)

    spins.append(spin - 1)
    balances.append(balance)
    if liveStats:
        live_graph.update_graph("Morandel", spins, balances, 0)
        live_graph.keep_alive()
    if balance >= initial_balance + goal:
        result = "Won"
    elif balance < floor + round(bet_amount, 2) and balance != initial_balance:
        result = "Lost"
    elif round(bet_amount / 6, 2) > max_corner:
        result = "Table Limit"
    else:
        result = "Tied"
    total_time = host.format_time(int(ns.time.time() - start))
    formatted_date = ns.datetime.now().strftime("%d/%m/%Y")
    host.save_balance(spins)
    host.save_balance(balances)
    host.save_data([formatted_date, casino, "Morandel", base_unit, initial_balance, goal, balance,
                    result, total_time])
    host.send_email(casino, table, to_addr, result, currency, base_unit, initial_balance, balance,
                    goal, total_time, "Morandel",
                    from_addr=ns.os.environ.get("MORANDEL_FROM_ADDR", DEFAULT_FROM_ADDR))
    if liveStats:
        live_graph.run()
