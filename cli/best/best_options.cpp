/*
 * Reads the command line of the subcommand into one configuration and holds its help text. The
 * options are split first, then help is answered, then the amounts, the limits and the candidates
 * are read, so the first mistake met in that order is the one reported. The candidates come either
 * from a list or from a named table, and in the second case the table's names are kept for the
 * reports.
 */
#include "best_options.hpp"

#include "command_line.hpp"
#include "report_text.hpp"
#include "session_options.hpp"
#include "table_candidates.hpp"

namespace morandel::cli {

namespace {

// The candidates of --candidates, or those of the table: one or the
// other.
std::vector<Money> candidates_given(const CommandLine& line) {
    // The two sides are equal when both sources are given or neither is, and both cases are
    // mistakes. --candidates with --currency compares true with true and is refused; --casino
    // alone compares false with true and passes, leaving the other two names to line.required
    // below.
    if (line.has("candidates") ==
        (line.has("casino") || line.has("table") || line.has("currency"))) {
        throw UsageError("give either --candidates or --casino, --table and --currency");
    }
    // --tables is not part of the check above, so its clash with --candidates needs one of its
    // own.
    if (line.has("candidates") && line.has("tables")) {
        throw UsageError("--tables goes with --casino, --table and --currency");
    }
    std::vector<Money> base_units;
    if (const auto list = line.value("candidates")) {
        base_units = parse_amounts(*list, "candidate");
    } else {
        base_units = table_base_units(tables_file(line), line.required("casino"),
                                      line.required("table"), line.required("currency"));
    }
    // The reports index the list with choice.best, so an empty one must not get through.
    if (base_units.empty()) {
        throw UsageError("there are no candidate base units");
    }
    return base_units;
}

}  // namespace

std::string best_usage() {
    return std::string("usage: ") + best_synopsis +
           "\n"
           "The exact probabilities of the ends of a session (" +
           outcome_names_text() +
           ")\n"
           "for each candidate base unit, given on the command line (at a table whose\n"
           "corner-bet limit is M, or none) or taken from a table of the stand-in host (its\n"
           "chips and its corner-bet limit, from FILE, by default\n"
           "../share/morandel/tables.json from the command's folder, the host's tables.json),\n"
           "and the best one as Morandel_Optimal_Base_Unit picks it, by the chance of " +
           outcome_name(Outcome::won) +
           ":\n"
           "a candidate above the goal, the balance or the max loss counts 0, and the first\n"
           "of equal ones wins. A candidate whose chain needs more than --max-memory-mib\n"
           "(2048 by default) is simulated instead: 10000 sessions (live ones at the table\n"
           "when it has a limit), with a seed fixed by the amounts, and its standard error;\n"
           "a simulated candidate within two standard errors of the best is marked as not\n"
           "told apart from it.\n"
           "--svg writes a chart of the probability and the expected loss per base unit.\n";
}

std::optional<BestConfiguration> parse_best(const std::vector<std::string>& arguments) {
    const CommandLine line(arguments,
                           {"balance", "goal", "max-loss", "candidates", "casino", "table",
                            "currency", "tables", "max-corner", "split-limit", "six-line-limit",
                            "svg", "max-memory-mib"},
                           {"json", "help"});
    // Answered before any value is read, so --help works without the required amounts.
    if (line.has("help")) {
        return std::nullopt;
    }
    const GivenAmounts amounts = amounts_given(line);
    const ExactOddsLimits limits = limits_given(line);
    std::vector<Money> candidates = candidates_given(line);
    // --casino stands for all three names here, because candidates_given has already asked for
    // each of them when no list was given.
    const std::optional<HostTable> table =
        line.has("casino")
            ? std::optional(HostTable{line.required("casino"), line.required("table"),
                                      line.required("currency")})
            : std::nullopt;
    // The values are matched to the members by position, so their order must follow the
    // declaration of BestConfiguration.
    return BestConfiguration{
        amounts,           limits,          std::move(candidates), table, table_limits_given(line),
        line.value("svg"), line.has("json")};
}

}  // namespace morandel::cli
