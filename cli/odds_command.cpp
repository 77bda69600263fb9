// `morandel odds`: the exact odds of one base unit, the band of the host's
// estimate, and on request a large simulation beside them.
#include "commands.hpp"
#include "session_odds.hpp"

#include <morandel/simulation/estimate_band.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <optional>
#include <thread>

namespace morandel::cli {

namespace {

const char odds_usage[] =
    "usage: morandel odds --base-unit B --balance I --goal G --max-loss L\n"
    "                     [--monte-carlo N [--seed S] [--threads T]]\n"
    "                     [--max-states N] [--max-memory-mib M] [--json]\n"
    "\n"
    "The exact probability that one session of the simulator (Morandel_Simulator)\n"
    "reaches the goal, its expected spins and final balance, and the band in which\n"
    "the host's 1000-session estimate (Morandel_Percentage) falls 95 % of the time.\n"
    "--monte-carlo N also plays N sessions natively (seed S, T threads; all cores by\n"
    "default) and compares. The chain is refused beyond --max-states states (time)\n"
    "or --max-memory-mib MiB (memory).\n";

struct Simulation {
    SimulatedEstimate estimate;
    std::uint32_t seed = 1;
    unsigned threads = 0;
    double seconds = 0;
};

std::optional<Simulation> simulate(const Options& options, const CentsPlan& plan) {
    if (!options.has("monte-carlo")) {
        return std::nullopt;
    }
    Simulation simulation;
    const std::int64_t sessions =
        parse_count(options.required("monte-carlo"), "--monte-carlo", 1, 1'000'000'000'000);
    if (const auto seed = options.value("seed")) {
        simulation.seed = static_cast<std::uint32_t>(parse_count(*seed, "--seed", 0, 0xffffffffLL));
    }
    simulation.threads = std::max(1U, std::thread::hardware_concurrency());
    if (const auto threads = options.value("threads")) {
        simulation.threads = static_cast<unsigned>(parse_count(*threads, "--threads", 1, 4096));
    }
    const auto start = std::chrono::steady_clock::now();
    simulation.estimate = simulate_sessions(plan, sessions, simulation.seed, simulation.threads);
    simulation.seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return simulation;
}

void print_json(Money base_unit, const GivenAmounts& amounts, const TimedSolution& timed,
                const std::optional<Simulation>& simulation) {
    nlohmann::json report = {{"base_unit", amount_json(base_unit)},
                             {"initial_balance", amount_json(amounts.initial_balance)},
                             {"goal", amount_json(amounts.goal)},
                             {"max_loss", amount_json(amounts.max_loss)}};
    const ChainSize& size = timed.solution.size;
    report["chain"] = {{"states", size.states},
                       {"highs", size.highs},
                       {"high_step", static_cast<double>(size.high_step) / 100},
                       {"progression_states", size.progression_states},
                       {"memory_bytes", size.memory_bytes}};
    report["solve_milliseconds"] = timed.milliseconds;
    if (const auto& odds = timed.solution.odds) {
        const double final_balance = odds->expected_final_cents / 100;
        const EstimateBand band = estimate_band(odds->goal_probability);
        report["exact"] = {{"goal_probability", odds->goal_probability},
                           {"stop_probability", odds->stop_probability()},
                           {"probability_sum_error", odds->probability_sum_error()},
                           {"expected_spins", odds->expected_spins},
                           {"expected_final_balance", final_balance},
                           {"expected_loss", round2(amounts.initial_balance).as_double() -
                                                 final_balance}};
        report["host_estimate_band"] = {{"low", estimate_for_count(band.low_count)},
                                        {"high", estimate_for_count(band.high_count)},
                                        {"coverage", band.coverage}};
    } else {
        report["refusal"] = timed.solution.refusal;
    }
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

void print_exact(const GivenAmounts& amounts, const ExactOdds& odds, const TimedSolution& timed) {
    const Money floor = round2(amounts.initial_balance) - round2(amounts.max_loss);
    const double initial_cents = round2(amounts.initial_balance).as_double() * 100;
    const EstimateBand band = estimate_band(odds.goal_probability);
    std::printf("%-34s%.4f %%  (probability %.15f)\n", "Reaching the goal:",
                100 * odds.goal_probability, odds.goal_probability);
    std::printf("%-34s%.4f %%  (the next stake no longer fits above the loss floor %s)\n",
                "Stopping short of it:", 100 * odds.stop_probability(), amount_text(floor).c_str());
    std::printf("%-34s%.4f\n", "Expected spins per session:", odds.expected_spins);
    std::printf("%-34s%s  (expected loss %s)\n", "Expected final balance:",
                cents_text(odds.expected_final_cents).c_str(),
                cents_text(initial_cents - odds.expected_final_cents).c_str());
    std::printf("%-34s%.1f to %.1f in %.1f %% of calls\n"
                "  (the central band: at most 2.5 %% of the estimates fall below it, at most "
                "2.5 %% above it)\n",
                "Host's estimate (1000 sessions):", estimate_for_count(band.low_count),
                estimate_for_count(band.high_count), 100 * band.coverage);
    std::printf("Solved exactly in %.3f ms on one core: %s\n", timed.milliseconds,
                chain_size_text(timed.solution.size).c_str());
}

void print_simulation(const Simulation& simulation, const std::optional<ExactOdds>& odds) {
    const SimulatedEstimate& estimate = simulation.estimate;
    std::printf("Monte Carlo, %lld sessions (seed %u, %u threads, %.2f s):\n",
                static_cast<long long>(estimate.sessions), simulation.seed, simulation.threads,
                simulation.seconds);
    std::printf("  reaching the goal %.4f %% +- %.4f (standard error)",
                100 * estimate.goal_probability(), 100 * estimate.goal_standard_error());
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

int run_odds(const std::vector<std::string>& arguments) {
    const Options options(arguments,
                          {"base-unit", "balance", "goal", "max-loss", "monte-carlo", "seed",
                           "threads", "max-states", "max-memory-mib"},
                          {"json", "help"});
    if (options.has("help")) {
        std::fputs(odds_usage, stdout);
        return 0;
    }
    const Money base_unit = parse_amount(options.required("base-unit"), "--base-unit");
    const GivenAmounts amounts = given_amounts(options);
    const ExactOddsLimits limits = given_limits(options);
    const CentsPlan plan = plan_for(base_unit, amounts);
    const TimedSolution timed = solve_timed(plan, limits);
    const std::optional<Simulation> simulation = simulate(options, plan);
    if (options.has("json")) {
        print_json(base_unit, amounts, timed, simulation);
    } else {
        std::printf("Morandel session: base unit %s, balance %s, goal %s, max loss %s\n",
                    amount_text(base_unit).c_str(), amount_text(amounts.initial_balance).c_str(),
                    amount_text(amounts.goal).c_str(), amount_text(amounts.max_loss).c_str());
        if (timed.solution.odds) {
            print_exact(amounts, *timed.solution.odds, timed);
        }
        if (simulation) {
            print_simulation(*simulation, timed.solution.odds);
        }
    }
    std::fflush(stdout);
    if (!timed.solution.odds) {
        const std::string simulation_command =
            "morandel odds --base-unit " + amount_text(base_unit) + " --balance " +
            amount_text(amounts.initial_balance) + " --goal " + amount_text(amounts.goal) +
            " --max-loss " + amount_text(amounts.max_loss) + " --monte-carlo 10000000";
        std::fprintf(stderr, "morandel: %s\n",
                     refusal_text(timed.solution, limits, simulation_command).c_str());
        return exit_refused;
    }
    return 0;
}

}  // namespace morandel::cli
