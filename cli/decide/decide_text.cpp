/*
 * Prints the decided cells as a table on standard output: a heading that states the conditions, a
 * header row, the cells, and the sentence on the expected loss. print_decide_text chooses which
 * cells appear, and print_cell writes one line from the cell's figures, its costs and the note
 * that note_of puts together. Without --all, only the base unit marked as best in each pair is
 * printed.
 */
#include "decide_report.hpp"
#include "report_text.hpp"

#include <cstdio>
#include <string>

namespace morandel::cli {

namespace {

// The form is a printf format for one double. The words stand in for a figure that the simulation
// does not give, so that the column is not left blank or shown as 0.
std::string optional_cell(const std::optional<double>& value, const char* form) {
    return value ? format(form, *value) : "not simulated";
}

// What a cell's figures are: exact, or simulated with the standard error of
// its chance; and with --all whether it is the best or counts 0.
std::string note_of(const DecidedCells& decided, std::size_t pair, std::size_t unit) {
    const CandidateOdds& cell = decided.pairs[pair].cells[unit];
    // The standard error is scaled to per cent like the chance beside it: 0.0043 is shown as 0.43.
    std::string note = cell.figures->is_exact() ? ""
                                                : format("simulated, standard error %.2f",
                                                         100 * cell.figures->goal_standard_error());
    // Puts a separator only between remarks, so a simulated best cell reads "simulated, standard
    // error 0.43; best" and an exact one just "best".
    const auto add = [&note](const std::string& more) {
        note += (note.empty() ? "" : "; ") + more;
    };
    // Marked only with --all: without it the printed cells are the best ones anyway, and the word
    // would tell nothing.
    if (decided.configuration.all && unit == decided.pairs[pair].best) {
        add("best");
    }
    // Asked whether or not --all is given, with the same three amounts that the pair was decided
    // for.
    if (!counts_for({decided.configuration.initial_balance, decided.goal_of(pair),
                     decided.max_loss_of(pair)},
                    decided.configuration.base_units[unit])) {
        add("counts 0: above the goal, the balance or the max loss");
    }
    return note;
}

void print_cell(const DecidedCells& decided, std::size_t pair, std::size_t unit) {
    const CandidateOdds& cell = decided.pairs[pair].cells[unit];
    const SessionCosts costs = decided.costs(cell);
    const std::string note = note_of(decided, pair, unit);
    // The column widths repeat those of the header in print_decide_text, so change both together.
    // The temporary strings behind c_str() live until the end of this statement, long enough for
    // printf.
    std::printf("%10s %10s %10s %12s %14.2f %15s %14s%s\n",
                amount_text(decided.goal_of(pair)).c_str(),
                amount_text(decided.max_loss_of(pair)).c_str(),
                amount_text(decided.configuration.base_units[unit]).c_str(),
                per_cent_cell(cell.goal_probability()).c_str(), costs.expected_loss,
                optional_cell(costs.expected_wagered, "%.2f").c_str(),
                optional_cell(costs.expected_hours, "%.2f").c_str(),
                note.empty() ? "" : ("  " + note).c_str());
}

}  // namespace

void print_decide_text(const DecidedCells& decided) {
    const DecideConfiguration& configuration = decided.configuration;
    const HostTable& table = configuration.table;
    std::printf(
        "%s per goal and max loss at %s / %s (%s), balance %s, a wait for %d uncovered in a "
        "row before each fresh progression, %s s a spin (the hours include the waits):\n",
        configuration.all ? "Every base unit" : "The best base unit", table.casino.c_str(),
        table.table.c_str(), table.currency.c_str(),
        amount_text(configuration.initial_balance).c_str(), configuration.time.wait_count,
        format("%g", configuration.time.spin_seconds).c_str());
    std::printf("%10s %10s %10s %12s %14s %15s %14s\n", "goal", "max loss", "base unit",
                outcome_name(Outcome::won), "expected loss", "expected wagered", "expected hours");
    for (std::size_t pair = 0; pair < decided.pairs.size(); ++pair) {
        for (std::size_t unit = 0; unit < configuration.base_units.size(); ++unit) {
            // The index runs over the configuration's base units, and best is compared as such an
            // index, not as an amount.
            if (configuration.all || unit == decided.pairs[pair].best) {
                print_cell(decided, pair, unit);
            }
        }
    }
    std::printf("%s\n", every_choice_loses);
}

}  // namespace morandel::cli
