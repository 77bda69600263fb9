// `morandel best`: the exact odds of every candidate base unit, the best
// one chosen as the host chooses it (the first of the highest, a base unit
// above the goal, the balance or the max loss counting 0), and a chart.
#include "commands.hpp"
#include "odds_chart.hpp"
#include "session_odds.hpp"
#include "table_candidates.hpp"
#include <morandel/best_choice.hpp>

#include <nlohmann/json.hpp>

#include <morandel/simulation/simulated_estimate.hpp>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace morandel::cli {

namespace {

// The help text is put together at run time because the outcome names come from the same
// outcome_name family that heads the columns of print_table, so the two stay in step.
std::string best_usage() {
    return "usage: morandel best --balance I --goal G --max-loss L\n"
    "                     (--candidates B1,B2,... [--max-corner M]\n"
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

// One candidate on its way through run_best. It starts with its base unit and the admissible flag;
// evaluate then fills exactly one of timed and fallback for an admissible candidate, and an
// inadmissible one keeps both empty. The printers rely on this: once the inadmissible and the
// timed cases are ruled out, they dereference fallback without a test.
struct Candidate {
    Money base_unit;
    bool admissible = false;
    // Held only when its solution.odds is set: evaluate checks that before it moves the value in,
    // so readers dereference odds directly.
    std::optional<TimedSolution> timed;  // the exact odds, when solved
    std::optional<Fallback> fallback;    // the simulation, when the chain was refused
    bool near_best = false;              // simulated, within two standard errors of the best
    // A fraction from 0 to 1, which the text table and the chart multiply by 100. An inadmissible
    // candidate gives 0, so it stays in the list and its position but cannot beat any candidate
    // with a chance.
    double goal_probability() const {
        if (timed) {
            return timed->solution.odds->goal_probability;
        }
        return fallback ? fallback->estimate.goal_probability() : 0.0;
    }
};

// Returns the candidates in the order given, duplicates included. The order matters, since the
// first of equal candidates wins in run_best.
std::vector<Money> candidate_base_units(const Options& options) {
    // The two sides are equal both when the two ways are mixed (true and true) and when neither is
    // used (false and false), so one test refuses both. A single one of the three table options
    // passes here, and required() below then names the one that is absent.
    if (options.has("candidates") == (options.has("casino") || options.has("table") ||
                                      options.has("currency"))) {
        throw UsageError("give either --candidates or --casino, --table and --currency");
    }
    // The test above does not look at --tables, so without this one a file given beside
    // --candidates would be ignored in silence.
    if (options.has("candidates") && options.has("tables")) {
        throw UsageError("--tables goes with --casino, --table and --currency");
    }
    std::vector<Money> base_units;
    if (const auto list = options.value("candidates")) {
        std::istringstream items(*list);
        // An empty item inside the list, as in "5,,10", reaches parse_amount and is refused there,
        // but a trailing comma, as in "5,10,", ends the loop after 10 and adds nothing.
        for (std::string item; std::getline(items, item, ',');) {
            base_units.push_back(parse_amount(item, "candidate"));
        }
    } else {
        base_units = table_base_units(tables_file(options), options.required("casino"),
                                      options.required("table"), options.required("currency"));
    }
    // `--candidates=` leads here, its empty value giving no items. The rest of the command needs
    // at least one candidate, because candidates[best] is read without a further test.
    if (base_units.empty()) {
        throw UsageError("there are no candidate base units");
    }
    return base_units;
}

// The result is glued straight onto the max loss in the heading, so each part brings its own
// leading space or comma. required() does not throw here, as candidate_base_units has already
// asked for the same three options.
std::string where_text(const Options& options, const std::optional<Money>& max_corner) {
    const std::string table = options.has("casino") ? " at " + options.required("casino") +
                                                          " / " + options.required("table") +
                                                          " (" + options.required("currency") + ")"
                                                    : "";
    return table + (max_corner ? ", corner-bet limit " + amount_text(*max_corner) : "");
}

// Picks the mean final figure, in cents, of whichever method ran and leaves the arithmetic to the
// overload that takes it. An inadmissible candidate gives nothing rather than 0, because a loss of
// 0 would read as a result: the JSON then omits the key and the chart draws no loss mark.
std::optional<double> expected_loss(const GivenAmounts& amounts, const Candidate& candidate) {
    if (candidate.timed) {
        return expected_loss(amounts, candidate.timed->solution.odds->expected_final_cents);
    }
    if (candidate.fallback) {
        return expected_loss(amounts, candidate.fallback->estimate.mean_final_cents);
    }
    return std::nullopt;
}

void print_table(const GivenAmounts& amounts, const std::vector<Candidate>& candidates) {
    // The widths here are tied to the row formats below: a heading of 13 characters covers "
    // %10.4f %%", which is a space, ten characters of number, a space and the percent sign. Change
    // one and the columns of the exact rows drift.
    std::printf("%11s", "base unit");
    // The headings follow the order of `outcomes`, while the exact rows print goal, lost, table
    // limit and tied in a fixed order, so a change to the outcomes has to be made in both.
    for (const Outcome outcome : outcomes) {
        std::printf("%13s", outcome_name(outcome));
    }
    std::printf("  expected loss  expected spins     solved in\n");
    for (const Candidate& candidate : candidates) {
        const std::string unit = amount_text(candidate.base_unit);
        // This case comes first because such a candidate has neither timed nor fallback to read.
        if (!candidate.admissible) {
            std::printf("%11s   not admissible (above the goal, the balance or the max loss): "
                        "0 %%\n",
                        unit.c_str());
        } else if (candidate.timed) {
            const ExactOdds& odds = *candidate.timed->solution.odds;
            std::printf("%11s %10.4f %% %10.4f %% %10.4f %% %10.4f %% %14.4f %15.4f %10.3f ms\n",
                        unit.c_str(), 100 * odds.goal_probability, 100 * odds.lost_probability,
                        100 * odds.table_limit_probability, 100 * odds.tied_probability,
                        *expected_loss(amounts, candidate), odds.expected_spins,
                        candidate.timed->milliseconds);
        } else {
            const Fallback& fallback = *candidate.fallback;
            std::printf("%11s %10.4f %% +- %.4f (simulated, %lld sessions, seed %u: %s), "
                        "expected loss %.4f, spins %.4f%s\n",
                        unit.c_str(), 100 * fallback.estimate.goal_probability(),
                        100 * fallback.estimate.goal_standard_error(),
                        static_cast<long long>(fallback.estimate.sessions), fallback.seed,
                        fallback.refusal.c_str(), *expected_loss(amounts, candidate),
                        fallback.estimate.mean_spins,
                        candidate.near_best ? "; within two standard errors of the best" : "");
        }
    }
}

// One object per candidate, in the same order as the list. Probabilities stay fractions from 0 to
// 1 here, where the text table shows percent, and the set of keys depends on "method", so a reader
// has to look at that first.
nlohmann::json candidates_json(const GivenAmounts& amounts,
                               const std::vector<Candidate>& candidates) {
    nlohmann::json list = nlohmann::json::array();
    for (const Candidate& candidate : candidates) {
        nlohmann::json entry = {{"base_unit", amount_json(candidate.base_unit)},
                                {"admissible", candidate.admissible},
                                {"goal_probability", candidate.goal_probability()},
                                {"method", candidate.timed      ? "exact"
                                           : candidate.fallback ? "simulated"
                                                                : "not admissible"}};
        if (const auto loss = expected_loss(amounts, candidate)) {
            entry["expected_loss"] = *loss;
        }
        if (candidate.timed) {
            const ExactOdds& odds = *candidate.timed->solution.odds;
            for (const Outcome outcome : outcomes) {
                if (outcome != Outcome::won) {  // goal_probability above, for every method
                    entry[probability_key(outcome)] = odds.probability(outcome);
                }
            }
            entry["expected_spins"] = odds.expected_spins;
            entry["solve_milliseconds"] = candidate.timed->milliseconds;
            entry["states"] = candidate.timed->solution.size.states;
            entry["memory_bytes"] = candidate.timed->solution.size.memory_bytes;
        }
        // This block and the one above exclude each other, so expected_spins is written once: the
        // exact expectation there, the mean over the simulated sessions here.
        if (candidate.fallback) {
            const SimulatedEstimate& estimate = candidate.fallback->estimate;
            entry["standard_error"] = estimate.goal_standard_error();
            entry["expected_spins"] = estimate.mean_spins;
            entry["sessions"] = estimate.sessions;
            entry["seed"] = candidate.fallback->seed;
            entry["refusal"] = candidate.fallback->refusal;
            entry["near_best"] = candidate.near_best;
        }
        list.push_back(entry);
    }
    return list;
}

// Turns each candidate, the inadmissible ones too, into one chart point, so that `best` means the
// same index in both lists, then writes the drawing over whatever the file held.
void write_chart(const std::string& file, const GivenAmounts& amounts,
                 const std::vector<Candidate>& candidates, std::size_t best,
                 const Options& options, const std::optional<Money>& max_corner) {
    std::vector<ChartPoint> points;
    points.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        ChartPoint& point = points.emplace_back();
        point.base_unit = amount_text(candidate.base_unit);
        point.goal_percent = 100 * candidate.goal_probability();
        point.expected_loss = expected_loss(amounts, candidate);
        // The point was just added, so its index is the size less one: for the third candidate the
        // size is 3 and the index compared with best is 2.
        point.best = points.size() - 1 == best;
        // The chart takes the presence of goal_error as the sign of a simulated figure. It is left
        // empty for exact candidates and for inadmissible ones, which are therefore drawn like an
        // exact 0 %.
        if (candidate.fallback) {
            const SimulatedEstimate& estimate = candidate.fallback->estimate;
            point.goal_error = 100 * estimate.goal_standard_error();
            point.loss_error = estimate.final_standard_error() / 100;  // cents to money
        }
    }
    ChartHeading heading;
    heading.balance = amount_text(amounts.initial_balance);
    heading.goal = amount_text(amounts.goal);
    heading.max_loss = amount_text(amounts.max_loss);
    // Only the presence of --casino is tested, since candidate_base_units has by now insisted on
    // the table and the currency as well.
    if (options.has("casino")) {
        heading.table = options.required("casino") + " / " + options.required("table");
        heading.currency = options.required("currency");
    }
    if (max_corner) {
        heading.max_corner = amount_text(*max_corner);
    }
    std::ofstream out(file);
    out << odds_chart_svg(points, heading);
    // The flush has to come before the test, because a short file can sit in the stream's buffer
    // until then and a full disk would go unnoticed. A file that could not be opened is caught
    // here too, as the stream stays failed through the write.
    if (!out.flush()) {
        throw UsageError("cannot write the chart to " + file);
    }
}

// The exact odds of one admissible candidate, or its simulation when the
// chain is beyond the memory bound.
void evaluate(Candidate& candidate, const GivenAmounts& amounts,
              const std::optional<Money>& max_corner, const ExactOddsLimits& limits) {
    // The plan and the table limit are worked out once and handed to both the solver and the
    // simulation, so a simulated candidate describes the same session that the exact one would
    // have.
    const CentsPlan plan = plan_for(candidate.base_unit, amounts);
    const TableLimit table_limit = table_limit_for(plan, candidate.base_unit, max_corner);
    TimedSolution timed = solve_timed(plan, limits, table_limit,
                                      "base unit " + amount_text(candidate.base_unit));
    // No odds means that the chain was refused. The move is followed at once by a return because
    // the fallback below still reads timed.solution.
    if (timed.solution.odds) {
        candidate.timed = std::move(timed);
        return;
    }
    candidate.fallback = simulate_fallback(plan, table_limit, timed.solution,
                                           "base unit " + amount_text(candidate.base_unit));
}

// The simulated candidates near the best one (best_choice.hpp).
void mark_near_best(std::vector<Candidate>& candidates, std::size_t best) {
    // An exact figure has no sampling error, so 0 stands for it in the comparison, whether it
    // belongs to the best or not.
    const auto error = [](const Candidate& candidate) {
        return candidate.fallback ? candidate.fallback->estimate.goal_standard_error() : 0.0;
    };
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        Candidate& candidate = candidates[index];
        // The best candidate is never marked against itself, and neither is an exact or an
        // inadmissible one: the mark means that more simulated sessions could change the order.
        candidate.near_best =
            index != best && candidate.fallback &&
            near_best(candidates[best].goal_probability(), error(candidates[best]),
                      candidate.goal_probability(), error(candidate));
    }
}

}  // namespace

// The amounts, the limits and the candidates are all read before the first chain is solved, so a
// mistyped option fails at once instead of after a long computation. Errors leave as exceptions,
// which main turns into an exit status.
int run_best(const std::vector<std::string>& arguments) {
    const Options options(arguments,
                          {"balance", "goal", "max-loss", "candidates", "casino", "table",
                           "currency", "tables", "max-corner",
                           "svg", "max-memory-mib"},
                          {"json", "help"});
    // Tested before any option is required, so `morandel best --help` works alone. An unknown
    // option beside it is still refused, as the constructor has already run.
    if (options.has("help")) {
        std::fputs(best_usage().c_str(), stdout);
        return 0;
    }
    const GivenAmounts amounts = given_amounts(options);
    const ExactOddsLimits limits = given_limits(options);
    const std::vector<Money> base_units = candidate_base_units(options);
    const std::optional<Money> max_corner = given_max_corner(options);
    std::vector<Candidate> candidates;
    for (const Money base_unit : base_units) {
        // Equality is allowed on all three bounds: with goal 100, balance 50 and max loss 20, a
        // unit of 20 is admissible and one of 25 is not. The reference is used only within this
        // turn of the loop, because the next emplace_back may move the elements.
        Candidate& candidate = candidates.emplace_back(
            Candidate{base_unit,
                      base_unit <= amounts.goal && base_unit <= amounts.initial_balance &&
                          base_unit <= amounts.max_loss,
                      std::nullopt, std::nullopt});
        if (candidate.admissible) {
            evaluate(candidate, amounts, max_corner, limits);
        }
    }
    const std::size_t best = first_of_best(
        candidates, [](const Candidate& candidate) { return candidate.goal_probability(); });
    // This must wait until each candidate has its figures and the best is known, as every mark is
    // relative to the best one's probability and error.
    mark_near_best(candidates, best);
    const std::string where = where_text(options, max_corner);
    // The chart is written before anything is printed, so a file that cannot be written ends the
    // command without half a report on stdout.
    if (const auto file = options.value("svg")) {
        write_chart(*file, amounts, candidates, best, options, max_corner);
    }
    // With --json the report is the only thing printed; the line about the chart is left out so
    // that stdout stays parseable.
    if (options.has("json")) {
        const nlohmann::json report = {
            {"candidates", candidates_json(amounts, candidates)},
            {"best", {{"base_unit", amount_json(candidates[best].base_unit)},
                      {"goal_probability", candidates[best].goal_probability()}}}};
        std::printf("%s\n", report.dump(2).c_str());
        return 0;
    }
    std::printf("Exact odds per base unit for balance %s, goal %s, max loss %s%s:\n",
                amount_text(amounts.initial_balance).c_str(), amount_text(amounts.goal).c_str(),
                amount_text(amounts.max_loss).c_str(), where.c_str());
    print_table(amounts, candidates);
    // The best is the highest, so 0 here means that no candidate is above 0, and the choice fell
    // on the first by order alone.
    if (candidates[best].goal_probability() == 0) {
        std::printf("Best: base unit %s, 0 %% Won: every candidate is at 0 %%, so the first\n",
                    amount_text(candidates[best].base_unit).c_str());
    } else {
        std::printf("Best: base unit %s, %.4f %% Won (the first of the highest%s)\n",
                    amount_text(candidates[best].base_unit).c_str(),
                    100 * candidates[best].goal_probability(),
                    candidates[best].fallback ? ", simulated" : "");
    }
    if (const auto file = options.value("svg")) {
        std::printf("Chart written to %s\n", file->c_str());
    }
    return 0;
}

}  // namespace morandel::cli
