/*
 * Writes the result of one odds run as a single JSON object on standard output. The amounts, the
 * chain's size, the solving time and the method are present in each report; the exact figures, the
 * refusal and the two kinds of simulation appear only when the report holds them. Chances stay
 * probabilities from 0 to 1 and money given in cents is divided by 100, so figures from different
 * sources can be compared directly.
 */
#include "odds_report.hpp"
#include "report_text.hpp"

#include <morandel/simulation/estimate_band.hpp>

#include <nlohmann/json.hpp>

#include <cstdio>

namespace morandel::cli {

void print_odds_json(const OddsConfiguration& configuration, const OddsReport& report) {
    const GivenAmounts& amounts = configuration.amounts;
    const std::optional<Money>& max_corner = configuration.max_corner;
    const TimedSolution& timed = report.timed;
    nlohmann::json json = {{"base_unit", amount_json(configuration.base_unit)},
                           {"initial_balance", amount_json(amounts.initial_balance)},
                           {"goal", amount_json(amounts.goal)},
                           {"max_loss", amount_json(amounts.max_loss)},
                           {"max_corner", max_corner ? amount_json(*max_corner) : nullptr}};
    // The size is written for a refused chain as well, where it shows next to the refusal what
    // solving would have taken.
    const ChainSize& size = timed.solution.size;
    json["chain"] = {{"states", size.states},
                     {"highs", size.highs},
                     {"high_step", static_cast<double>(size.high_step) / 100},
                     {"progression_states", size.progression_states},
                     {"memory_bytes", size.memory_bytes},
                     {"threads", size.lanes}};
    json["solve_milliseconds"] = timed.milliseconds;
    // Either "exact" or "refusal" is written, never both, so a reader can tell from the keys alone
    // whether the chain was solved.
    if (const auto& odds = timed.solution.odds) {
        const double final_balance = odds->expected_final_cents / 100;
        // Indexing creates the key, which is why it happens inside this branch: a refused chain
        // leaves no empty "exact" object behind.
        nlohmann::json& exact = json["exact"];
        for (const Outcome outcome : outcomes) {
            exact[probability_key(outcome)] = odds->probability(outcome);
        }
        exact["stop_probability"] = odds->stop_probability();
        exact["probability_sum_error"] = odds->probability_sum_error();
        exact["expected_spins"] = odds->expected_spins;
        exact["expected_final_balance"] = final_balance;
        // expected_loss takes the final balance in cents, not the value already divided for the
        // line above.
        exact["expected_loss"] = expected_loss(amounts, odds->expected_final_cents);
    } else {
        json["refusal"] = timed.solution.refusal;
    }
    // A refused chain has a fallback only when --monte-carlo was not given. With that option the
    // method is "refused", and the simulated figures are found under "monte_carlo" instead of
    // "simulated".
    json["method"] = timed.solution.odds ? "exact" : report.fallback ? "simulated" : "refused";
    if (const auto& fallback = report.fallback) {
        const SimulatedEstimate& estimate = fallback->estimate;
        // The seed is written with the figures so that the run can be repeated. Only the final
        // balance is in cents and needs the division.
        json["simulated"] = {{"sessions", estimate.sessions},
                             {"seed", fallback->seed},
                             {"goal_probability", estimate.goal_probability()},
                             {"standard_error", estimate.goal_standard_error()},
                             {"mean_spins", estimate.mean_spins},
                             {"mean_final_balance", estimate.mean_final_cents / 100}};
    }
    // The band needs the simulator's own chance of the goal, which is absent when the chain was
    // refused; then the whole object is left out.
    if (const auto& host_goal = report.host_goal) {
        const EstimateBand band = estimate_band(*host_goal);
        // As probabilities, like the exact figures (the host says per cent).
        json["host_estimate_band"] = {{"simulator_goal_probability", *host_goal},
                                      {"low", estimate_for_count(band.low_count) / 100},
                                      {"high", estimate_for_count(band.high_count) / 100},
                                      {"coverage", band.coverage}};
    }
    // Independent of the method: these sessions were asked for by the user, so they are reported
    // beside exact figures as well as after a refusal.
    if (const auto& simulation = report.simulation) {
        const SimulatedEstimate& estimate = simulation->estimate;
        json["monte_carlo"] = {{"sessions", estimate.sessions},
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
    std::printf("%s\n", json.dump(2).c_str());
}

}  // namespace morandel::cli
