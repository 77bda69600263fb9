#include "session_odds.hpp"

#include <morandel/odds/session_figures.hpp>
#include <morandel/simulation/simulated_estimate.hpp>

#include "solve_watch.hpp"
#include "table_candidates.hpp"

#include <chrono>
#include <functional>

namespace morandel::cli {

namespace {

Money non_negative_amount(const Options& options, const std::string& name) {
    const Money amount = parse_amount(options.required(name), "--" + name);
    if (amount < Money::whole(0)) {
        throw UsageError("--" + name + " must not be negative");
    }
    return amount;
}

}  // namespace

GivenAmounts given_amounts(const Options& options) {
    return {non_negative_amount(options, "balance"), non_negative_amount(options, "goal"),
            non_negative_amount(options, "max-loss")};
}

ExactOddsLimits given_limits(const Options& options) {
    ExactOddsLimits limits;
    if (const auto mebibytes = options.value("max-memory-mib")) {
        limits.max_memory_bytes = static_cast<std::size_t>(
            parse_count(*mebibytes, "--max-memory-mib", 1, std::int64_t{1} << 30) << 20);
    }
    return limits;
}

std::optional<Money> given_max_corner(const Options& options) {
    if (const auto given = options.value("max-corner")) {
        if (options.has("casino")) {
            throw UsageError("give either --max-corner or the table's --casino and --table");
        }
        const Money max_corner = parse_amount(*given, "--max-corner");
        if (max_corner < Money::whole(0)) {
            throw UsageError("--max-corner must not be negative");
        }
        return max_corner;
    }
    if (options.has("casino") || options.has("table")) {
        return table_corner_limit(tables_file(options), options.required("casino"),
                                  options.required("table"));
    }
    return std::nullopt;
}

TableLimits given_table_limits(const Options& options) {
    TableLimits table{given_max_corner(options), std::nullopt};
    if (options.has("casino") && options.has("table")) {
        table.stops = table_position_stops(tables_file(options), options.required("casino"),
                                           options.required("table"));
    }
    for (const TableBet kind : {TableBet::split, TableBet::six_line}) {
        const std::string name = kind == TableBet::split ? "split-limit" : "six-line-limit";
        if (const auto given = options.value(name)) {
            const Money limit = parse_amount(*given, "--" + name);
            if (!(limit > Money::whole(0))) {
                throw UsageError("--" + name + " must be above 0");
            }
            table.stops.at(static_cast<std::size_t>(kind)) = limit;
        }
    }
    return table;
}

std::string tables_file(const Options& options) {
    return options.value("tables").value_or(default_tables_file());
}

CentsPlan plan_for(Money base_unit, const GivenAmounts& amounts) {
    const auto plan = playable_plan({base_unit, round2(amounts.initial_balance),
                                     round2(amounts.goal), round2(amounts.max_loss)});
    if (const auto* why = std::get_if<Unplayable>(&plan)) {
        throw UsageError(unplayable_text(base_unit, *why));
    }
    return std::get<CentsPlan>(plan);
}

std::string unplayable_text(Money base_unit, Unplayable why) {
    const std::string unit = amount_text(base_unit);
    return "base unit " + unit + ": " +
           (why == Unplayable::first_stake
                ? "the first stake round(8 * " + unit +
                      ", 2) is not above 0, so the balance would never move"
                : outside_cents_range_text());
}

TimedSolution solve_timed(const CentsPlan& plan, const ExactOddsLimits& limits,
                          TableLimit table_limit, const std::string& what) {
    const auto start = std::chrono::steady_clock::now();
    TimedSolution timed{watched([plan, limits, table_limit, what](WorkProgress& progress) {
                            progress.solving("solving " + what);
                            return solve_exact_odds(plan, limits, table_limit, std::ref(progress),
                                                    interrupt_flag());
                        }),
                        0};
    if (timed.solution.stopped) {
        throw Interrupted();
    }
    timed.milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return timed;
}

SimulatedEstimate simulate_watched(const CentsPlan& plan, std::int64_t sessions,
                                   std::uint32_t seed, unsigned threads,
                                   const std::string& what) {
    return watched([plan, sessions, seed, threads, what](WorkProgress& progress) {
        progress.simulating("simulating " + std::to_string(sessions) + " sessions of " + what);
        return simulate_sessions(plan, sessions, seed, threads);
    });
}

Fallback simulate_fallback(const CentsPlan& plan, TableLimit table_limit,
                           const ExactSolution& refused, const std::string& what) {
    SimulatedEstimate estimate = watched([plan, table_limit, what](WorkProgress& progress) {
        progress.simulating(fallback_work_name(what));
        return fallback_simulation(plan, table_limit, nullptr);
    });
    return {estimate, refused.refusal, fallback_seed(plan, table_limit)};
}


SimulationOptions simulation_options(const Options& options, std::int64_t default_sessions) {
    SimulationOptions chosen{default_sessions};
    if (const auto sessions = options.value("monte-carlo")) {
        chosen.sessions = parse_count(*sessions, "--monte-carlo", 1, 1'000'000'000'000);
    }
    if (const auto seed = options.value("seed")) {
        chosen.seed = static_cast<std::uint32_t>(parse_count(*seed, "--seed", 0, 0xffffffffLL));
    }
    if (const auto threads = options.value("threads")) {
        chosen.threads = static_cast<unsigned>(parse_count(*threads, "--threads", 1, 4096));
    }
    return chosen;
}

double expected_loss(const GivenAmounts& amounts, double expected_final_cents) {
    return round2(amounts.initial_balance).as_double() - expected_final_cents / 100;
}

std::string chain_size_text(const ChainSize& size) {
    if (size.highs == 0) {
        return "the session ends before its first spin";
    }
    const double kib = static_cast<double>(size.memory_bytes) / 1024;
    const std::string memory =
        kib < 1024 ? format("%.1f KiB", kib) : format("%.1f MiB", kib / 1024);
    return format("%lld states (%lld highs %s apart, %lld per progression), %s",
                  static_cast<long long>(size.states), static_cast<long long>(size.highs),
                  cents_text(static_cast<double>(size.high_step), 2).c_str(),
                  static_cast<long long>(size.progression_states), memory.c_str());
}

std::string outcome_names_text() {
    std::string names;
    for (const Outcome outcome : outcomes) {
        names += (names.empty() ? "" : ", ") + std::string(outcome_name(outcome));
    }
    return names;
}

const char* probability_key(Outcome outcome) {
    switch (outcome) {
    case Outcome::won:
        return "goal_probability";
    case Outcome::lost:
        return "lost_probability";
    case Outcome::table_limit:
        return "table_limit_probability";
    case Outcome::tied:
        return "tied_probability";
    }
    return "";
}

std::string cents_text(double cents, int decimals) {
    return format("%.*f", decimals, cents / 100);
}

}  // namespace morandel::cli
