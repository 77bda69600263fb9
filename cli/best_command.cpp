// `morandel best`: the exact odds of every candidate base unit, the best
// one chosen as the host chooses it (the first of the highest, a base unit
// above the goal, the balance or the max loss counting 0), and a chart.
#include "commands.hpp"
#include "odds_chart.hpp"
#include "session_odds.hpp"
#include "table_candidates.hpp"
#include <morandel/best_choice.hpp>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

namespace morandel::cli {

namespace {

const char best_usage[] =
    "usage: morandel best --balance I --goal G --max-loss L\n"
    "                     (--candidates B1,B2,... | --casino C --table T --currency X\n"
    "                      [--tables FILE])\n"
    "                     [--svg FILE] [--max-states N] [--max-memory-mib M] [--json]\n"
    "\n"
    "The exact probability of reaching the goal for each candidate base unit, given\n"
    "on the command line or taken from a table of the stand-in host (FILE, by\n"
    "default ../share/morandel/tables.json from the command's folder, the copy of\n"
    "the host's tables.json), and the best one as Morandel_Optimal_Base_Unit\n"
    "picks it: a candidate above the goal, the balance or the max loss counts 0, and\n"
    "the first of equal ones wins. --svg writes a chart of the probability and the\n"
    "expected loss per base unit.\n";

struct Candidate {
    Money base_unit;
    std::optional<TimedSolution> timed;  // nothing when not admissible
    double goal_probability() const {
        return timed ? timed->solution.odds->goal_probability : 0.0;
    }
};

std::vector<Money> candidate_base_units(const Options& options) {
    if (options.has("candidates") == (options.has("casino") || options.has("table") ||
                                      options.has("currency"))) {
        throw UsageError("give either --candidates or --casino, --table and --currency");
    }
    std::vector<Money> base_units;
    if (const auto list = options.value("candidates")) {
        std::istringstream items(*list);
        for (std::string item; std::getline(items, item, ',');) {
            base_units.push_back(parse_amount(item, "candidate"));
        }
    } else {
        base_units = table_base_units(options.value("tables").value_or(default_tables_file()),
                                      options.required("casino"), options.required("table"),
                                      options.required("currency"));
    }
    if (base_units.empty()) {
        throw UsageError("there are no candidate base units");
    }
    return base_units;
}

std::string where_text(const Options& options) {
    return options.has("casino") ? " at " + options.required("casino") + " / " +
                                       options.required("table") + " (" +
                                       options.required("currency") + ")"
                                 : "";
}

void print_table(const GivenAmounts& amounts, const std::vector<Candidate>& candidates) {
    std::printf("  base unit   reaching the goal   expected loss   expected spins    solved in\n");
    for (const Candidate& candidate : candidates) {
        const std::string unit = amount_text(candidate.base_unit);
        if (!candidate.timed) {
            std::printf("%11s   not admissible (above the goal, the balance or the max loss): "
                        "0 %%\n",
                        unit.c_str());
            continue;
        }
        const ExactOdds& odds = *candidate.timed->solution.odds;
        std::printf("%11s   %15.4f %%   %13.4f   %14.4f   %7.3f ms\n", unit.c_str(),
                    100 * odds.goal_probability, expected_loss(amounts, odds),
                    odds.expected_spins, candidate.timed->milliseconds);
    }
}

nlohmann::json candidates_json(const GivenAmounts& amounts,
                               const std::vector<Candidate>& candidates) {
    nlohmann::json list = nlohmann::json::array();
    for (const Candidate& candidate : candidates) {
        nlohmann::json entry = {{"base_unit", amount_json(candidate.base_unit)},
                                {"admissible", candidate.timed.has_value()},
                                {"goal_probability", candidate.goal_probability()}};
        if (candidate.timed) {
            const ExactOdds& odds = *candidate.timed->solution.odds;
            entry["expected_loss"] = expected_loss(amounts, odds);
            entry["expected_spins"] = odds.expected_spins;
            entry["solve_milliseconds"] = candidate.timed->milliseconds;
            entry["states"] = candidate.timed->solution.size.states;
            entry["memory_bytes"] = candidate.timed->solution.size.memory_bytes;
        }
        list.push_back(entry);
    }
    return list;
}

void write_chart(const std::string& file, const GivenAmounts& amounts,
                 const std::vector<Candidate>& candidates, std::size_t best,
                 const std::string& where) {
    std::vector<ChartPoint> points;
    points.reserve(candidates.size());
    for (const Candidate& candidate : candidates) {
        points.push_back({amount_text(candidate.base_unit), 100 * candidate.goal_probability(),
                          candidate.timed ? std::optional(expected_loss(
                                                amounts, *candidate.timed->solution.odds))
                                          : std::nullopt,
                          points.size() == best});
    }
    const std::string title = "Exact odds per base unit: balance " +
                              amount_text(amounts.initial_balance) + ", goal " +
                              amount_text(amounts.goal) + ", max loss " +
                              amount_text(amounts.max_loss) + where;
    std::ofstream out(file);
    out << odds_chart_svg(points, title);
    if (!out.flush()) {
        throw UsageError("cannot write the chart to " + file);
    }
}

}  // namespace

int run_best(const std::vector<std::string>& arguments) {
    const Options options(arguments,
                          {"balance", "goal", "max-loss", "candidates", "casino", "table",
                           "currency", "tables", "svg", "max-states", "max-memory-mib"},
                          {"json", "help"});
    if (options.has("help")) {
        std::fputs(best_usage, stdout);
        return 0;
    }
    const GivenAmounts amounts = given_amounts(options);
    const ExactOddsLimits limits = given_limits(options);
    std::vector<Candidate> candidates;
    for (const Money base_unit : candidate_base_units(options)) {
        candidates.push_back({base_unit, std::nullopt});
        if (base_unit <= amounts.goal && base_unit <= amounts.initial_balance &&
            base_unit <= amounts.max_loss) {
            TimedSolution timed = solve_timed(plan_for(base_unit, amounts), limits);
            if (!timed.solution.odds) {
                std::fprintf(stderr, "morandel best: base unit %s: %s\n",
                             amount_text(base_unit).c_str(),
                             refusal_text(timed.solution, limits, base_unit, amounts).c_str());
                return exit_refused;
            }
            candidates.back().timed = std::move(timed);
        }
    }
    const std::size_t best = first_of_best(
        candidates, [](const Candidate& candidate) { return candidate.goal_probability(); });
    const std::string where = where_text(options);
    if (const auto file = options.value("svg")) {
        write_chart(*file, amounts, candidates, best, where);
    }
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
    std::printf("Best: base unit %s, %.4f %% (the first of the highest)\n",
                amount_text(candidates[best].base_unit).c_str(),
                100 * candidates[best].goal_probability());
    if (const auto file = options.value("svg")) {
        std::printf("Chart written to %s\n", file->c_str());
    }
    return 0;
}

}  // namespace morandel::cli
