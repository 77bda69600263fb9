/*
 * Gives the odds of one session from an exact solve when that succeeds, and from a simulation
 * otherwise. exact_or_simulated solves first, returns at once when the solve gave odds or was
 * stopped, and only then simulates, with a seed worked out from the plan. The accessors read the
 * exact result if it is set and else the simulated one without a check, so one of the two must be
 * present: test `stopped` before calling them.
 */
#include <morandel/odds/session_figures.hpp>

namespace morandel {

namespace {

// The added constant keeps an input of 0 from staying 0, and as every step can be undone, two
// different inputs never give the same output.
std::uint64_t mixed(std::uint64_t value) {
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

}  // namespace

double SessionFigures::goal_probability() const {
    return exact ? exact->goal_probability : simulated->goal_probability();
}

double SessionFigures::goal_standard_error() const {
    return exact ? 0.0 : simulated->goal_standard_error();
}

double SessionFigures::expected_spins() const {
    return exact ? exact->expected_spins : simulated->mean_spins;
}

double SessionFigures::expected_final_cents() const {
    return exact ? exact->expected_final_cents : simulated->mean_final_cents;
}

// Reads the first level, so the plan must have at least one.
std::uint32_t fallback_seed(const CentsPlan& plan, TableLimit table_limit) {
    std::uint64_t seed = 0;
    for (const std::int64_t amount :
         {plan.initial_balance, plan.goal_line, plan.levels[0].floor,
          plan.levels[0].deficit_change[static_cast<int>(Hit::uncovered)],
          static_cast<std::int64_t>(table_limit.first_refused_level)}) {
        // Each amount is mixed into the result of those before it, so their order counts:
        // reordering the list changes the seeds and with them every simulated figure.
        seed = mixed(seed ^ static_cast<std::uint64_t>(amount));
    }
    return static_cast<std::uint32_t>(seed >> 32);
}

SimulatedEstimate fallback_simulation(const CentsPlan& plan, TableLimit table_limit,
                                      const std::atomic<bool>* stop) {
    return simulate_sessions(plan_at_table(plan, table_limit),
                             SimulationRun{fallback_sessions, fallback_seed(plan, table_limit), 0,
                                           fallback_chunk_sessions, stop});
}

SessionFigures exact_or_simulated(const CentsPlan& plan, const ExactOddsLimits& limits,
                                  TableLimit table_limit, const std::atomic<bool>* stop,
                                  const FiguresWatch& watch) {
    ExactSolution solution = solve_exact_odds(plan, limits, table_limit, watch.solve_progress, stop);
    SessionFigures figures{solution.size, solution.odds, solution.refusal, std::nullopt, 0,
                           solution.stopped};
    if (figures.exact || figures.stopped) {
        return figures;
    }
    if (watch.simulation_started) {
        watch.simulation_started();
    }
    figures.seed = fallback_seed(plan, table_limit);
    figures.simulated = fallback_simulation(plan, table_limit, stop);
    // Read after the simulation, so a stop that arrives just as it ends still marks the figures as
    // stopped, though `simulated` is set.
    figures.stopped = stop != nullptr && stop->load();
    return figures;
}

}  // namespace morandel
