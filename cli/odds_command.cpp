// `morandel odds`: the exact odds of one base unit, the band of the host's
// estimate, and on request a large simulation beside them.
#include "commands.hpp"
#include "session_odds.hpp"

#include <morandel/simulation/estimate_band.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace morandel::cli {

namespace {

// The text ends with its own newline, because fputs() in run_odds() adds none.
std::string odds_usage() {
    return "usage: morandel odds --base-unit B --balance I --goal G --max-loss L\n"
    "                     [--max-corner M | --casino C --table T [--tables FILE]]\n"
    "                     [--split-limit S] [--six-line-limit X]\n"
    "                     [--monte-carlo N [--seed S] [--threads T]]\n"
    "                     [--max-memory-mib M] [--json]\n"
    "\n"
           "The exact probabilities of the ends of one session (" +
           outcome_names_text() +
           "),\n"
           "its expected spins and final balance, and the band in which the host's\n"
           "1000-session estimate (Morandel_Percentage) falls 95 % of the time. Without a\n"
    "table limit the session is the simulator's (Morandel_Simulator); with one, the\n"
    "live session's at a table whose corner-bet limit is M, or that of the table\n"
    "C / T in FILE (the stand-in host's tables.json by default). The session also\n"
    "stops before a stake whose cheval chip (stake / 8) passes the split limit S or\n"
    "whose six-line chip (stake / 4) passes X, or the table's own (max_bets[1], [4]).\n"
    "--monte-carlo N also plays N sessions natively (seed S, T threads; all cores by\n"
    "default) and compares. A chain that needs more than --max-memory-mib MiB (2048\n"
    "by default) is not solved: the session is simulated instead (10000 sessions, a\n"
    "seed fixed by the amounts), marked as simulated; with --monte-carlo N, the N\n"
    "sessions stand in for it and no other simulation runs (\"method\": \"refused\").\n";
}

// Options that only shape another one: alone they would be ignored, so
// they are refused as the mistake they show.
void refuse_options_without_effect(const Options& options) {
    // Either of --casino and --table is enough to pass this check; only a --tables with neither of
    // them is refused here.
    if (options.has("tables") && !options.has("casino") && !options.has("table")) {
        throw UsageError("--tables goes with --casino and --table");
    }
    for (const std::string name : {"seed", "threads"}) {
        if (options.has(name) && !options.has("monte-carlo")) {
            throw UsageError("--" + name + " goes with --monte-carlo");
        }
    }
}

// What was played and how. The seed and the thread count are kept beside the estimate so that the
// report can state the run's settings; simulate() overwrites the defaults.
struct Simulation {
    SimulatedEstimate estimate;
    std::uint32_t seed = 1;
    unsigned threads = 0;
    double seconds = 0;
};

std::optional<Simulation> simulate(const Options& options, const CentsPlan& plan,
                                   TableLimit table_limit) {
    // Nothing returned means that no simulation was asked for. run_odds() relies on this to decide
    // whether a refused chain needs the fallback.
    if (!options.has("monte-carlo")) {
        return std::nullopt;
    }
    const SimulationOptions chosen = simulation_options(options, 0);
    const std::int64_t sessions = chosen.sessions;
    Simulation simulation;
    simulation.seed = chosen.seed;
    // A thread count of 0 stands for all cores. The library may answer 0 when it cannot tell how
    // many there are, and then one thread is used.
    simulation.threads =
        chosen.threads != 0 ? chosen.threads : std::max(1U, std::thread::hardware_concurrency());
    // A steady clock does not jump when the system time is set, so the difference is the real time
    // spent.
    const auto start = std::chrono::steady_clock::now();
    // The sessions are played on the plan at the table limit, the same one the exact solve uses;
    // without that, the distance from the exact value would compare two different sessions.
    simulation.estimate =
        simulate_watched(plan_at_table(plan, table_limit), sessions, simulation.seed,
                         simulation.threads, "base unit " + options.required("base-unit"));
    simulation.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return simulation;
}

// The host's estimate samples the simulator's session, which has no table
// limit: its chance of the goal, solved again without the limit when the
// limit binds.
std::optional<double> simulator_goal_probability(const CentsPlan& plan,
                                                 const ExactOddsLimits& limits,
                                                 TableLimit table_limit,
                                                 const TimedSolution& timed,
                                                 const std::string& what) {
    // Without exact odds for the session at the table no second solve is tried, and the report
    // carries no band.
    if (!timed.solution.odds) {
        return std::nullopt;
    }
    // When the limit refuses no level, the session at the table and the simulator's are the same,
    // and the solved chance is reused as it is. print_exact() counts on getting this identical
    // double.
    if (table_limit.first_refused_level == TableLimit::none) {
        return timed.solution.odds->goal_probability;
    }
    // Lifting the limit changes the chain, so this solve can be refused where the first was not.
    // Then only the band is missing from the report.
    const TimedSolution free = solve_timed(plan, limits, {}, what + " without the table limit");
    return free.solution.odds ? std::optional(free.solution.odds->goal_probability)
                              : std::nullopt;
}

// Writes the whole report as one JSON object. The amounts, the chain and the method are always
// there; \"exact\" and \"refusal\" exclude each other, and the other sections appear only when
// their optional holds a value, so a reader must test for them.
void print_json(Money base_unit, const GivenAmounts& amounts,
                const std::optional<Money>& max_corner, const TimedSolution& timed,
                const std::optional<double>& host_goal,
                const std::optional<Simulation>& simulation,
                const std::optional<Fallback>& fallback) {
    nlohmann::json report = {{"base_unit", amount_json(base_unit)},
                             {"initial_balance", amount_json(amounts.initial_balance)},
                             {"goal", amount_json(amounts.goal)},
                             {"max_loss", amount_json(amounts.max_loss)},
                             {"max_corner", max_corner ? amount_json(*max_corner) : nullptr}};
    // The size is written for a refused chain as well. high_step is held in cents and is divided
    // by 100, so 250 is written as 2.5.
    const ChainSize& size = timed.solution.size;
    report["chain"] = {{"states", size.states},
                       {"highs", size.highs},
                       {"high_step", static_cast<double>(size.high_step) / 100},
                       {"progression_states", size.progression_states},
                       {"memory_bytes", size.memory_bytes},
                       {"threads", size.lanes}};
    report["solve_milliseconds"] = timed.milliseconds;
    if (const auto& odds = timed.solution.odds) {
        const double final_balance = odds->expected_final_cents / 100;
        // Indexing creates the entry, and the assignments through the reference fill it. The keys
        // of the ends come from probability_key(), one for each of `outcomes`.
        nlohmann::json& exact = report["exact"];
        for (const Outcome outcome : outcomes) {
            exact[probability_key(outcome)] = odds->probability(outcome);
        }
        exact["stop_probability"] = odds->stop_probability();
        exact["probability_sum_error"] = odds->probability_sum_error();
        exact["expected_spins"] = odds->expected_spins;
        exact["expected_final_balance"] = final_balance;
        exact["expected_loss"] = expected_loss(amounts, odds->expected_final_cents);
    } else {
        report["refusal"] = timed.solution.refusal;
    }
    // A solved chain is \"exact\" whether or not sessions were also played. For a refused one, the
    // fallback gives \"simulated\"; \"refused\" is left for a run with --monte-carlo, whose
    // figures are under \"monte_carlo\".
    report["method"] = timed.solution.odds ? "exact" : fallback ? "simulated" : "refused";
    if (fallback) {
        const SimulatedEstimate& estimate = fallback->estimate;
        report["simulated"] = {{"sessions", estimate.sessions},
                               {"seed", fallback->seed},
                               {"goal_probability", estimate.goal_probability()},
                               {"standard_error", estimate.goal_standard_error()},
                               {"mean_spins", estimate.mean_spins},
                               {"mean_final_balance", estimate.mean_final_cents / 100}};
    }
    if (host_goal) {
        const EstimateBand band = estimate_band(*host_goal);
        // As probabilities, like the exact figures (the host says per cent).
        report["host_estimate_band"] = {{"simulator_goal_probability", *host_goal},
                                        {"low", estimate_for_count(band.low_count) / 100},
                                        {"high", estimate_for_count(band.high_count) / 100},
                                        {"coverage", band.coverage}};
    }
    // Probabilities stay fractions here, unlike in the text report. The mean balance and its error
    // are held in cents, so both are divided by 100.
    if (simulation) {
        const SimulatedEstimate& estimate = simulation->estimate;
        report["monte_carlo"] = {{"sessions", estimate.sessions},
                                 {"seed", simulation->seed},
                                 {"threads", simulation->threads},
                                 {"seconds", simulation->seconds},
                                 {"goal_probability", estimate.goal_probability()},
                                 {"standard_error", estimate.goal_standard_error()},
                                 {"mean_spins", estimate.mean_spins},
                                 {"spins_standard_error", estimate.spins_standard_error()},
                                 {"mean_final_balance", estimate.mean_final_cents / 100},
                                 {"final_standard_error", estimate.final_standard_error() / 100}};
    }
    std::printf("%s\n", report.dump(2).c_str());
}

// What the figure of an end says, after it.
std::string explanation(Outcome outcome, double probability, Money floor,
                        const TableLimits& table) {
    const std::optional<Money>& max_corner = table.max_corner;
    // True as soon as one position has a limit of its own; empty entries mean that the position
    // has none.
    const bool stops = std::any_of(table.stops.begin(), table.stops.end(),
                                   [](const std::optional<Money>& limit) { return limit.has_value(); });
    const std::string or_chip = stops ? ", or a chip above its position's limit" : "";
    switch (outcome) {
    case Outcome::won:
        return format("(probability %.15f)", probability);
    case Outcome::lost:
        return "(the next stake no longer fits above the loss floor " + amount_text(floor) + ")";
    case Outcome::table_limit:
        // Three cases: a corner-bet limit is named, with the chips added when some position is
        // limited too; position limits alone get their own sentence; with neither, the session is
        // the simulator's and no limit can end it.
        if (max_corner) {
            return "(the next stake / 6 is above the corner-bet limit " +
                   amount_text(*max_corner) + or_chip + ")";
        }
        return stops ? "(a chip of the next stake above its position's limit)"
                     : "(no table limit: the simulator's session)";
    case Outcome::tied:
        return "(the next stake does not fit, the balance at its start)";
    }
    return "";
}

void print_exact(const GivenAmounts& amounts, const TableLimits& table,
                 const ExactOdds& odds, const TimedSolution& timed,
                 const std::optional<double>& host_goal) {
    // The floor is taken from the rounded balance and the rounded largest loss, and explanation()
    // quotes it for the lost end.
    const Money floor = loss_floor(round2(amounts.initial_balance), round2(amounts.max_loss));
    // Every end gets a line, also one with probability 0, and only the won end carries the extra
    // words about the goal.
    for (const Outcome outcome : outcomes) {
        const double probability = odds.probability(outcome);
        const std::string label =
            outcome_name(outcome) + std::string(outcome == Outcome::won ? ", the goal reached:" : ":");
        std::printf("%-34s%.4f %%  %s\n", label.c_str(), 100 * probability,
                    explanation(outcome, probability, floor, table).c_str());
    }
    std::printf("%-34s%.4f\n", "Expected spins per session:", odds.expected_spins);
    std::printf("%-34s%s  (expected loss %.4f)\n", "Expected final balance:",
                cents_text(odds.expected_final_cents).c_str(),
                expected_loss(amounts, odds.expected_final_cents));
    if (host_goal) {
        const EstimateBand band = estimate_band(*host_goal);
        // The doubles are compared exactly on purpose: equal values mean that the band belongs to
        // the session above, and the suffix stays empty. With a binding limit the simulator's own
        // chance is printed as well, since the band is built on that one.
        std::printf("%-34s%.1f to %.1f in %.1f %% of calls\n"
                    "  (the central band: at most 2.5 %% of the estimates fall below it, at most "
                    "2.5 %% above it%s)\n",
                    "Host's estimate (1000 sessions):", estimate_for_count(band.low_count),
                    estimate_for_count(band.high_count), 100 * band.coverage,
                    *host_goal == odds.goal_probability
                        ? ""
                        : format("; it samples the simulator, without the table limit: "
                                 "%.4f %% there",
                                 100 * *host_goal)
                              .c_str());
    }
    std::printf("Solved exactly in %.3f ms on %s: %s\n", timed.milliseconds,
                timed.solution.size.lanes == 1
                    ? "one thread"
                    : format("%d threads", timed.solution.size.lanes).c_str(),
                chain_size_text(timed.solution.size).c_str());
}

void print_simulation(const Simulation& simulation, const std::optional<ExactOdds>& odds) {
    const SimulatedEstimate& estimate = simulation.estimate;
    std::printf("Monte Carlo, %lld sessions (seed %u, %u threads, %.2f s):\n",
                static_cast<long long>(estimate.sessions), simulation.seed, simulation.threads,
                simulation.seconds);
    std::printf("  won (the goal reached) %.4f %% +- %.4f (standard error)",
                100 * estimate.goal_probability(), 100 * estimate.goal_standard_error());
    // Needs exact odds to compare with and an error above zero to divide by. An estimate of 39.7 %
    // against an exact 40 % with an error of 0.2 % prints -1.50.
    if (odds && estimate.goal_standard_error() > 0) {
        std::printf(", %+.2f standard errors from the exact value",
                    (estimate.goal_probability() - odds->goal_probability) /
                        estimate.goal_standard_error());
    }
    std::printf("\n  spins %.4f +- %.4f, final balance %s +- %s\n", estimate.mean_spins,
                estimate.spins_standard_error(), cents_text(estimate.mean_final_cents).c_str(),
                cents_text(estimate.final_standard_error()).c_str());
}

}  // namespace

// Reads and checks the options, solves the chain, derives the host's band, plays the requested
// sessions, and only then prints. The order matters: the band needs the solved odds, and the
// fallback depends on both the solution and the simulation.
int run_odds(const std::vector<std::string>& arguments) {
    const Options options(arguments,
                          {"base-unit", "balance", "goal", "max-loss", "max-corner", "casino",
                           "table", "tables", "monte-carlo", "seed", "threads", "max-memory-mib",
                           "split-limit", "six-line-limit"},
                          {"json", "help"});
    // Help is answered before any required option is read, so `--help` alone is enough.
    if (options.has("help")) {
        std::fputs(odds_usage().c_str(), stdout);
        return 0;
    }
    refuse_options_without_effect(options);
    const Money base_unit = parse_amount(options.required("base-unit"), "--base-unit");
    const GivenAmounts amounts = given_amounts(options);
    const ExactOddsLimits limits = given_limits(options);
    const TableLimits table = given_table_limits(options);
    // A reference into `table`, which lives until the function returns.
    const std::optional<Money>& max_corner = table.max_corner;
    const CentsPlan plan = plan_for(base_unit, amounts);
    // The limit is worked out once and handed to the solver, the simulation and the fallback, so
    // that their figures belong to the same session.
    const TableLimit table_limit = table_limit_at(plan, base_unit, table);
    const TimedSolution timed =
        solve_timed(plan, limits, table_limit, "base unit " + amount_text(base_unit));
    // This can take as long as the solve before it, because a binding limit means solving a second
    // chain.
    const std::optional<double> host_goal = simulator_goal_probability(
        plan, limits, table_limit, timed, "base unit " + amount_text(base_unit));
    const std::optional<Simulation> simulation = simulate(options, plan, table_limit);
    std::optional<Fallback> fallback;
    // The fallback is needed only when the chain was refused and no sessions were requested; at
    // most one of `simulation` and `fallback` therefore holds a value.
    if (!timed.solution.odds && !simulation) {
        fallback = simulate_fallback(plan, table_limit, timed.solution,
                                     "base unit " + amount_text(base_unit));
    }
    if (options.has("json")) {
        print_json(base_unit, amounts, max_corner, timed, host_goal, simulation, fallback);
    } else {
        std::printf("Morandel session: base unit %s, balance %s, goal %s, max loss %s\n",
                    amount_text(base_unit).c_str(), amount_text(amounts.initial_balance).c_str(),
                    amount_text(amounts.goal).c_str(), amount_text(amounts.max_loss).c_str());
        // For a refused chain the exact part is left out. One of the two simulations below then
        // gives the figures, so the text never ends after the amounts.
        if (timed.solution.odds) {
            print_exact(amounts, table, *timed.solution.odds, timed, host_goal);
        }
        if (simulation) {
            print_simulation(*simulation, timed.solution.odds);
        }
        if (fallback) {
            const SimulatedEstimate& estimate = fallback->estimate;
            // The reason for the refusal comes first, so that the figures are not taken for exact
            // ones. The kind of session named depends on the corner-bet limit alone.
            std::printf("Simulated, not exact (%s): %s %.4f %% +- %.4f (standard error), "
                        "%lld %s, seed %u\n"
                        "  spins %.4f, final balance %s\n",
                        fallback->refusal.c_str(), outcome_name(Outcome::won),
                        100 * estimate.goal_probability(),
                        100 * estimate.goal_standard_error(),
                        static_cast<long long>(estimate.sessions),
                        max_corner ? "live sessions at the table"
                                   : "sessions of the simulator (no table limit)",
                        fallback->seed, estimate.mean_spins,
                        cents_text(estimate.mean_final_cents).c_str());
        }
    }
    // stdout may be buffered while stderr is not, so without this flush the note could appear
    // before the report.
    std::fflush(stdout);
    // A refusal covered by the requested sessions is only noted, on stderr so that the JSON on
    // stdout stays whole, and the command still returns 0.
    if (!timed.solution.odds && simulation) {
        std::fprintf(stderr, "morandel odds: %s; the simulation stands in for it\n",
                     timed.solution.refusal.c_str());
    }
    return 0;
}

}  // namespace morandel::cli
