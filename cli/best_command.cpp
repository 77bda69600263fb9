// `morandel best`: the exact odds of every candidate base unit, the best
// one chosen as the host chooses it (the first of the highest, a base unit
// above the goal, the balance or the max loss counting 0), and a chart.
#include "commands.hpp"
#include "odds_chart.hpp"
#include "session_odds.hpp"
#include "table_candidates.hpp"
#include "solve_watch.hpp"
#include <morandel/odds/base_unit_choice.hpp>

#include <nlohmann/json.hpp>

#include <morandel/simulation/simulated_estimate.hpp>

#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>

namespace morandel::cli {

namespace {

// The won end is named through outcome_name, as in the table and the closing line, so the help and
// the report use the same word. The options are spelled out by hand and have to be kept in step
// with the list that run_best gives to Options.
std::string best_usage() {
    return "usage: morandel best --balance I --goal G --max-loss L\n"
    "                     (--candidates B1,B2,... [--max-corner M]\n"
    "                      [--split-limit S] [--six-line-limit X]\n"
    "                      | --casino C --table T --currency X [--tables FILE])\n"
    "                     [--svg FILE] [--max-memory-mib M] [--json]\n"
    "\n"
    "The exact probabilities of the ends of a session (" + outcome_names_text() + ")\n"
    "for each candidate base unit, given on the command line (at a table whose\n"
    "corner-bet limit is M, or none) or taken from a table of the stand-in host (its\n"
    "chips and its corner-bet limit, from FILE, by default\n"
    "../share/morandel/tables.json from the command's folder, the host's tables.json),\n"
    "and the best one as Morandel_Optimal_Base_Unit picks it, by the chance of " +
           outcome_name(Outcome::won) + ":\n"
    "a candidate above the goal, the balance or the max loss counts 0, and the first\n"
    "of equal ones wins. A candidate whose chain needs more than --max-memory-mib\n"
    "(2048 by default) is simulated instead: 10000 sessions (live ones at the table\n"
    "when it has a limit), with a seed fixed by the amounts, and its standard error;\n"
    "a simulated candidate within two standard errors of the best is marked as not\n"
    "told apart from it.\n"
    "--svg writes a chart of the probability and the expected loss per base unit.\n";
}

std::vector<Money> candidate_base_units(const Options& options) {
    // Both sides are true when the two sources are mixed and both false when neither is given, so
    // one comparison refuses both mistakes. --candidates with --table gives true and true and is
    // refused; --casino alone gives false and true and goes on to the required calls below.
    if (options.has("candidates") == (options.has("casino") || options.has("table") ||
                                      options.has("currency"))) {
        throw UsageError("give either --candidates or --casino, --table and --currency");
    }
    // The comparison above does not look at --tables, which would otherwise be ignored without a
    // word beside a list.
    if (options.has("candidates") && options.has("tables")) {
        throw UsageError("--tables goes with --casino, --table and --currency");
    }
    std::vector<Money> base_units;
    if (const auto list = options.value("candidates")) {
        std::istringstream items(*list);
        // The list is cut at its commas, in order and with duplicates kept. "5,,10" hands an empty
        // item to parse_amount, while the comma at the end of "5,10," adds no item.
        for (std::string item; std::getline(items, item, ',');) {
            base_units.push_back(parse_amount(item, "candidate"));
        }
    } else {
        base_units = table_base_units(tables_file(options), options.required("casino"),
                                      options.required("table"), options.required("currency"));
    }
    // An empty value for --candidates reaches this point with no items, as does a table that
    // yields no base units. The rest of the command indexes the list with choice.best and needs at
    // least one.
    if (base_units.empty()) {
        throw UsageError("there are no candidate base units");
    }
    return base_units;
}

// The tail of the heading line, such as " at C / T (X), corner-bet limit 200". Each part brings
// its own separator, so either can be missing and the text is empty when both are.
std::string where_text(const Options& options, const std::optional<Money>& max_corner) {
    const std::string table = options.has("casino") ? " at " + options.required("casino") +
                                                          " / " + options.required("table") +
                                                          " (" + options.required("currency") + ")"
                                                    : "";
    return table + (max_corner ? ", corner-bet limit " + amount_text(*max_corner) : "");
}

// The loss in money, worked out from the expected final balance in cents. It is empty exactly when
// the candidate has no figures, so callers that have already checked the figures may dereference
// it.
std::optional<double> candidate_loss(const GivenAmounts& amounts, const CandidateOdds& candidate) {
    if (!candidate.figures) {
        return std::nullopt;
    }
    return expected_loss(amounts, candidate.figures->expected_final_cents());
}

// One row per candidate, in the order given. base_units and choice.candidates are parallel lists:
// the first gives the name of a row and the second its odds.
void print_table(const GivenAmounts& amounts, const std::vector<Money>& base_units,
                 const BaseUnitChoice& choice) {
    std::printf("%11s", "base unit");
    // The names are right-aligned in 13 characters, the width of " %10.4f %%" once printed, so
    // that they stand over the percentages of the exact rows.
    for (const Outcome outcome : outcomes) {
        std::printf("%13s", outcome_name(outcome));
    }
    std::printf("  expected loss  expected spins     solved in\n");
    for (std::size_t index = 0; index < base_units.size(); ++index) {
        const CandidateOdds& candidate = choice.candidates[index];
        const std::string unit = amount_text(base_units[index]);
        // The figures have to be checked first, since both branches below read through them.
        if (!candidate.figures) {
            std::printf("%11s   not admissible (above the goal, the balance or the max loss): "
                        "0 %%\n",
                        unit.c_str());
        } else if (const auto& odds = candidate.figures->exact) {
            // The four probabilities are named one by one, while the header walks outcomes; a
            // change in the order of outcomes must be repeated here or the numbers stand under the
            // wrong names.
            std::printf("%11s %10.4f %% %10.4f %% %10.4f %% %10.4f %% %14.4f %15.4f %10.3f ms\n",
                        unit.c_str(), 100 * odds->goal_probability, 100 * odds->lost_probability,
                        100 * odds->table_limit_probability, 100 * odds->tied_probability,
                        *candidate_loss(amounts, candidate), odds->expected_spins,
                        candidate.milliseconds);
        } else {
            const SessionFigures& figures = *candidate.figures;
            const SimulatedEstimate& estimate = *figures.simulated;
            // A simulated row leaves the columns after the base unit and reads as a sentence. The
            // error is scaled by 100 like the chance itself: a chance of 0.42 with an error of
            // 0.005 prints as 42.0000 % +- 0.5000. The session count is cast to match %lld.
            std::printf("%11s %10.4f %% +- %.4f (simulated, %lld sessions, seed %u: %s), "
                        "expected loss %.4f, spins %.4f%s\n",
                        unit.c_str(), 100 * estimate.goal_probability(),
                        100 * estimate.goal_standard_error(),
                        static_cast<long long>(estimate.sessions), figures.seed,
                        figures.refusal.c_str(), *candidate_loss(amounts, candidate),
                        estimate.mean_spins,
                        candidate.near_best ? "; within two standard errors of the best" : "");
        }
    }
}

// Tests the figures before asking whether they are exact, so it can be called for a candidate that
// is not admissible.
const char* method_name(const CandidateOdds& candidate) {
    if (!candidate.figures) {
        return "not admissible";
    }
    return candidate.figures->is_exact() ? "exact" : "simulated";
}

nlohmann::json candidates_json(const GivenAmounts& amounts, const std::vector<Money>& base_units,
                               const BaseUnitChoice& choice) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t index = 0; index < base_units.size(); ++index) {
        const CandidateOdds& candidate = choice.candidates[index];
        // These four keys are in every entry, whatever the method. The chance stays a fraction
        // here, not a percentage as in the text and the chart.
        nlohmann::json entry = {{"base_unit", amount_json(base_units[index])},
                                {"admissible", candidate.figures.has_value()},
                                {"goal_probability", candidate.goal_probability()},
                                {"method", method_name(candidate)}};
        if (const auto loss = candidate_loss(amounts, candidate)) {
            entry["expected_loss"] = *loss;
        }
        // The exact and the simulated branch each add their own keys; a candidate that is not
        // admissible enters neither and keeps the shared ones.
        if (candidate.figures && candidate.figures->exact) {
            const SessionFigures& figures = *candidate.figures;
            const ExactOdds& odds = *figures.exact;
            for (const Outcome outcome : outcomes) {
                if (outcome != Outcome::won) {  // goal_probability above, for every method
                    entry[probability_key(outcome)] = odds.probability(outcome);
                }
            }
            // The simulated branch writes its mean number of spins under this same key, so a
            // reader needs no case for it.
            entry["expected_spins"] = odds.expected_spins;
            entry["solve_milliseconds"] = candidate.milliseconds;
            entry["states"] = figures.size.states;
            entry["memory_bytes"] = figures.size.memory_bytes;
        } else if (candidate.figures) {
            const SessionFigures& figures = *candidate.figures;
            // Relies on figures that are not exact holding an estimate; there is no further check.
            const SimulatedEstimate& estimate = *figures.simulated;
            entry["standard_error"] = estimate.goal_standard_error();
            entry["expected_spins"] = estimate.mean_spins;
            entry["sessions"] = estimate.sessions;
            entry["seed"] = figures.seed;
            entry["refusal"] = figures.refusal;
            entry["near_best"] = candidate.near_best;
        }
        list.push_back(entry);
    }
    return list;
}

// Builds one point per candidate and a heading, then writes the SVG drawn from them. It throws a
// UsageError when the file cannot be written.
void write_chart(const std::string& file, const GivenAmounts& amounts,
                 const std::vector<Money>& base_units, const BaseUnitChoice& choice,
                 const Options& options, const std::optional<Money>& max_corner) {
    std::vector<ChartPoint> points;
    points.reserve(base_units.size());
    for (std::size_t index = 0; index < base_units.size(); ++index) {
        const CandidateOdds& candidate = choice.candidates[index];
        // The reference is used within this pass only, as a later emplace_back could move the
        // points if the reserve above were dropped.
        ChartPoint& point = points.emplace_back();
        point.base_unit = amount_text(base_units[index]);
        // Fractions become percentages for the chart: 0.4215 is stored as 42.15. A candidate that
        // is not admissible gets a point as well, with its chance counted as 0 and no loss.
        point.goal_percent = 100 * candidate.goal_probability();
        point.expected_loss = candidate_loss(amounts, candidate);
        point.best = index == choice.best;
        // Only a simulation has a standard error, so the points of the other candidates keep both
        // error fields as they were created.
        if (candidate.figures && candidate.figures->simulated) {
            const SimulatedEstimate& estimate = *candidate.figures->simulated;
            point.goal_error = 100 * estimate.goal_standard_error();
            point.loss_error = estimate.final_standard_error() / 100;  // cents to money
        }
    }
    ChartHeading heading;
    heading.balance = amount_text(amounts.initial_balance);
    heading.goal = amount_text(amounts.goal);
    heading.max_loss = amount_text(amounts.max_loss);
    // --casino speaks for all three names: without a list of candidates, candidate_base_units has
    // already required each of them.
    if (options.has("casino")) {
        heading.table = options.required("casino") + " / " + options.required("table");
        heading.currency = options.required("currency");
    }
    if (max_corner) {
        heading.max_corner = amount_text(*max_corner);
    }
    std::ofstream out(file);
    out << odds_chart_svg(points, heading);
    // A file that did not open leaves the stream failed, and the flush brings out write errors
    // still held back by the buffer, so this one test covers both.
    if (!out.flush()) {
        throw UsageError("cannot write the chart to " + file);
    }
}

// The choice on a thread of its own, each candidate's work named on a
// terminal; Interrupted on Ctrl+C.
BaseUnitChoice watched_choice(const GivenAmounts& amounts, const std::vector<Money>& base_units,
                              const TableLimits& table, const ExactOddsLimits& limits) {
    // The work captures copies of the amounts, the list and the limits, so it holds no reference
    // into the caller while it runs on the other thread.
    BaseUnitChoice choice = watched([amounts, base_units, table,
                                     limits](WorkProgress& progress) {
        // This inner function borrows progress and the copied list by reference, which is enough
        // for the call below but not for keeping it afterwards.
        const auto watch_candidate = [&](std::size_t index) {
            return watch_of(progress, "base unit " + amount_text(base_units[index]));
        };
        return choose_base_unit(amounts, base_units, table, limits,
                                interrupt_flag(), watch_candidate);
    });
    // Tested before anything else is read from the choice, so an interrupted run ends here and
    // prints no partial results.
    if (choice.stopped) {
        throw Interrupted();
    }
    // The index points at the base unit that cannot be played and why gives the reason; one such
    // candidate ends the whole command, not just its own row.
    if (choice.unplayable) {
        const auto [index, why] = *choice.unplayable;
        throw UsageError(unplayable_text(base_units[index], why));
    }
    return choice;
}

}  // namespace

// Reads the options, makes the choice, writes the chart if asked, then prints either JSON or text.
// Help, JSON and text all return 0; mistakes and an interrupt leave as exceptions.
int run_best(const std::vector<std::string>& arguments) {
    const Options options(arguments,
                          {"balance", "goal", "max-loss", "candidates", "casino", "table",
                           "currency", "tables", "max-corner", "split-limit", "six-line-limit",
                           "svg", "max-memory-mib"},
                          {"json", "help"});
    // Comes before the amounts are read, so --help needs no other option.
    if (options.has("help")) {
        std::fputs(best_usage().c_str(), stdout);
        return 0;
    }
    const GivenAmounts amounts = given_amounts(options);
    const ExactOddsLimits limits = given_limits(options);
    const std::vector<Money> base_units = candidate_base_units(options);
    const TableLimits table = given_table_limits(options);
    // A reference into table, which lives to the end of the function, as does the choice that best
    // refers to below.
    const std::optional<Money>& max_corner = table.max_corner;
    const BaseUnitChoice choice = watched_choice(amounts, base_units, table, limits);
    const CandidateOdds& best = choice.candidates[choice.best];
    const std::string where = where_text(options, max_corner);
    // The chart is written before anything is printed, so a file that cannot be written ends the
    // command with nothing on standard output. This also holds with --json.
    if (const auto file = options.value("svg")) {
        write_chart(*file, amounts, base_units, choice, options, max_corner);
    }
    if (options.has("json")) {
        // The best candidate is repeated beside the list, so a reader need not search for the
        // highest chance or know how equal ones are settled.
        const nlohmann::json report = {
            {"candidates", candidates_json(amounts, base_units, choice)},
            {"best", {{"base_unit", amount_json(base_units[choice.best])},
                      {"goal_probability", best.goal_probability()}}}};
        std::printf("%s\n", report.dump(2).c_str());
        // Returning here keeps standard output to the one JSON document; the line about the chart
        // below is for the text form only.
        return 0;
    }
    std::printf("Exact odds per base unit for balance %s, goal %s, max loss %s%s:\n",
                amount_text(amounts.initial_balance).c_str(), amount_text(amounts.goal).c_str(),
                amount_text(amounts.max_loss).c_str(), where.c_str());
    print_table(amounts, base_units, choice);
    const std::string unit = amount_text(base_units[choice.best]);
    const char* won = outcome_name(Outcome::won);
    // A best at exactly 0 may have no figures at all, so it must not reach the is_exact call in
    // the other branch. A tiny chance such as 0.0000001 does go there and prints as 0.0000 %.
    if (best.goal_probability() == 0) {
        std::printf("Best: base unit %s, 0 %% %s: every candidate is at 0 %%, so the first\n",
                    unit.c_str(), won);
    } else {
        std::printf("Best: base unit %s, %.4f %% %s (the first of the highest%s)\n", unit.c_str(),
                    100 * best.goal_probability(), won,
                    best.figures->is_exact() ? "" : ", simulated");
    }
    if (const auto file = options.value("svg")) {
        std::printf("Chart written to %s\n", file->c_str());
    }
    return 0;
}

}  // namespace morandel::cli
