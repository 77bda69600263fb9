// `morandel odds`: the exact odds of one base unit, the band of the host's
// estimate, and on request a large simulation beside them.
#include "odds_options.hpp"
#include "odds_report.hpp"
#include "report_text.hpp"
#include "subcommands.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace morandel::cli {

namespace {

std::string work_name(const OddsConfiguration& configuration) {
    return "base unit " + amount_text(configuration.base_unit);
}

// Plays the requested sessions and times them. Without monte_carlo it returns nothing, which
// evaluate() and run_odds() read as no simulation asked for.
std::optional<Simulation> simulate(const OddsConfiguration& configuration, TableLimit table_limit) {
    if (!configuration.monte_carlo) {
        return std::nullopt;
    }
    const SimulationOptions& chosen = *configuration.monte_carlo;
    Simulation simulation;
    simulation.seed = chosen.seed;
    // Zero threads means one for each hardware thread. hardware_concurrency() may itself return 0
    // when the count is unknown, so the floor of 1 keeps at least one thread playing.
    simulation.threads =
        chosen.threads != 0 ? chosen.threads : std::max(1U, std::thread::hardware_concurrency());
    const auto start = std::chrono::steady_clock::now();
    // The plan is taken at the same table limit that evaluate() solves with, so the estimate and
    // the exact odds describe the same session and can be compared.
    simulation.estimate =
        simulate_watched(plan_at_table(configuration.plan, table_limit), chosen.sessions,
                         simulation.seed, simulation.threads, work_name(configuration));
    simulation.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return simulation;
}

// The host's estimate samples the simulator's session, which has no table
// limit: its chance of the goal, solved again without the limit when the
// limit binds.
std::optional<double> simulator_goal_probability(const OddsConfiguration& configuration,
                                                 TableLimit table_limit,
                                                 const TimedSolution& timed) {
    // A refused chain leaves no exact chance to build the band on, so the report goes without one.
    if (!timed.solution.odds) {
        return std::nullopt;
    }
    if (table_limit.first_refused_level == TableLimit::none) {
        return timed.solution.odds->goal_probability;
    }
    // The chain without the limit is a different one and may be refused even though the limited
    // one was solved. The band is then left out while the exact odds stay.
    const TimedSolution free = solve_timed(configuration.plan, configuration.limits, {},
                                           work_name(configuration) + " without the table limit");
    return free.solution.odds ? std::optional(free.solution.odds->goal_probability) : std::nullopt;
}

OddsReport evaluate(const OddsConfiguration& configuration) {
    const TableLimit table_limit =
        table_limit_for(configuration.plan, configuration.base_unit, configuration.max_corner);
    OddsReport report;
    report.timed = solve_timed(configuration.plan, configuration.limits, table_limit,
                               work_name(configuration));
    report.host_goal = simulator_goal_probability(configuration, table_limit, report.timed);
    report.simulation = simulate(configuration, table_limit);
    // The fallback runs only when there would otherwise be no figure at all: a simulation the user
    // asked for already stands in for the refused solution.
    if (!report.timed.solution.odds && !report.simulation) {
        report.fallback = simulate_fallback(configuration.plan, table_limit, report.timed.solution,
                                            work_name(configuration));
    }
    return report;
}

}  // namespace

int run_odds(const std::vector<std::string>& arguments) {
    const std::optional<OddsConfiguration> configuration = parse_odds(arguments);
    if (!configuration) {
        std::fputs(odds_usage().c_str(), stdout);
        return 0;
    }
    const OddsReport report = evaluate(*configuration);
    if (configuration->json) {
        print_odds_json(*configuration, report);
    } else {
        print_odds_text(*configuration, report);
    }
    std::fflush(stdout);
    // The note goes to stderr, so that --json leaves nothing but the report on stdout. The flush
    // before it keeps the report ahead of the note when both streams end in the same place.
    if (!report.timed.solution.odds && report.simulation) {
        std::fprintf(stderr, "morandel odds: %s; the simulation stands in for it\n",
                     report.timed.solution.refusal.c_str());
    }
    return 0;
}

}  // namespace morandel::cli
