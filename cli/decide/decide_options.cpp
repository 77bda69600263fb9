/*
 * Turns the arguments of the decide subcommand into a checked DecideConfiguration, and holds its
 * help text. parse_decide reads the table's three names first, because the base units and the
 * reading of the history depend on them. It then fills the configuration in one go, and adds the
 * waiting time and the check on --all and --json afterwards. A mistake leaves as a UsageError, so
 * the caller gets either a complete configuration or, for --help, none.
 */
#include "decide_options.hpp"

#include "command_line.hpp"
#include "report_text.hpp"
#include "table_candidates.hpp"

#include <morandel/odds/table_waits.hpp>

namespace morandel::cli {

namespace {

// --base-units, each whole cents above 0 (so that a player can look beyond
// the table's chips), else the table's chips.
std::vector<Money> base_units_given(const CommandLine& line, const HostTable& table) {
    // The table's chips are looked up only when the option is missing, so units given by hand need
    // not be among them.
    const std::optional<std::string> listed = line.value("base-units");
    if (!listed) {
        return table_base_units(tables_file(line), table.casino, table.table, table.currency);
    }
    std::vector<Money> base_units = parse_amounts(*listed, "--base-units");
    for (const Money unit : base_units) {
        // round2 leaves whole cents unchanged, so comparing with it finds finer amounts: 0.50
        // passes, 0.505 does not. Zero and negative units fail the first test.
        if (!(Money::whole(0) < unit) || !(round2(unit) == unit)) {
            throw UsageError("--base-units must be whole cents above 0");
        }
    }
    // The loop above accepts an empty list, as it has nothing to test, so that case needs its own
    // check.
    if (base_units.empty()) {
        throw UsageError("--base-units names no base unit");
    }
    return base_units;
}

}  // namespace

std::string decide_usage() {
    return std::string("usage: ") + decide_synopsis +
           "\n"
           "The player's whole decision at a table of the stand-in host (its chips and its\n"
           "limits, from FILE, by default ../share/morandel/tables.json from the command's\n"
           "folder, the host's tables.json): for each goal and max loss, the best base unit\n"
           "as Morandel_Exact_Optimal_Base_Unit picks it, with its chance of " +
           outcome_name(Outcome::won) +
           ", its expected\n"
           "loss and its expected time at the table at 20 s a spin, the waits for W\n"
           "uncovered numbers in a row (2 by default) before each fresh progression\n"
           "included; --all every base unit, --json every cell as Morandel_Exact_Decision\n"
           "answers it (the same keys, per cents). --base-units names other base units\n"
           "(whole cents). A cell whose chain needs more than --max-memory-mib (2048 by\n"
           "default) is simulated. The expected result of every choice is a loss: every\n"
           "bet returns 36/37 of its stake on average.\n"
           "--svg writes a picture of the best chance of Won per goal and max loss, and of\n"
           "every cell's expected loss against its chance of Won.\n";
}

std::optional<DecideConfiguration> parse_decide(const std::vector<std::string>& arguments) {
    const CommandLine line(arguments,
                           {"casino", "table", "currency", "balance", "goals", "max-losses",
                            "base-units", "wait", "tables", "max-memory-mib", "svg"},
                           {"all", "json", "help"});
    // Help is answered before any required option is read; otherwise --help alone would fail for
    // want of --casino.
    if (line.has("help")) {
        return std::nullopt;
    }
    const HostTable table{line.required("casino"), line.required("table"),
                          line.required("currency")};
    // The values stand in the order of the struct's fields, so a field added or moved there must
    // be moved here too. Braces evaluate from left to right, which settles which of several
    // mistakes is reported first. The empty braces are the table's time, filled in below.
    DecideConfiguration configuration{table,
                                      non_negative_amount(line, "balance"),
                                      non_negative_amounts(line, "goals"),
                                      non_negative_amounts(line, "max-losses"),
                                      base_units_given(line, table),
                                      table_limits_given(line),
                                      {},
                                      limits_given(line),
                                      line.has("all"),
                                      line.has("json"),
                                      line.value("svg")};
    // Without --wait the count keeps the default of TableTime. A wait of 0 is accepted, and
    // parse_count's upper bound of 1000 keeps the cast to int from losing anything.
    if (const auto wait = line.value("wait")) {
        configuration.time.wait_count = static_cast<int>(parse_count(*wait, "--wait", 0, 1000));
    }
    configuration.time.history = history_read_at(table.casino);
    // --json already writes every cell, so --all would change nothing there and is refused instead
    // of ignored.
    if (configuration.all && configuration.json) {
        throw UsageError("--all goes with the text: --json gives every cell");
    }
    return configuration;
}

}  // namespace morandel::cli
