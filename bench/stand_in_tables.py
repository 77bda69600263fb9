"""The tables of the stand-in host (host/tables.json), as the benchmarks walk them."""
import json
import os

TABLES_FILE = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                           "host", "tables.json")


def every_table():
    """(casino, table, currency) for every table of the stand-in host and each of its
    currencies, in the file's order."""
    with open(TABLES_FILE) as file:
        casinos = json.load(file)["casinos"]
    for casino, tables in casinos.items():
        for table, config in tables.items():
            for currency in config["chips"]:
                yield casino, table, currency
