/*
 * Prints the choice as one JSON document on standard output: a list with an entry per candidate,
 * in the order given, and the best one repeated by its base unit and chance. An entry starts with
 * the keys that all candidates share, then gains those of its method, exact or simulated. A reader
 * should therefore look at "method" before it asks for the other keys.
 */
#include "best_report.hpp"
#include "report_text.hpp"
#include "session_odds.hpp"

#include <nlohmann/json.hpp>

#include <cstdio>

namespace morandel::cli {

namespace {

const char* method_name(const CandidateOdds& candidate) {
    if (!candidate.figures) {
        return "not admissible";
    }
    return candidate.figures->is_exact() ? "exact" : "simulated";
}

nlohmann::json candidate_json(Money base_unit, const GivenAmounts& amounts,
                              const CandidateOdds& candidate) {
    nlohmann::json entry = {{"base_unit", amount_json(base_unit)},
                            {"admissible", candidate.figures.has_value()},
                            {"goal_probability", candidate.goal_probability()},
                            {"method", method_name(candidate)}};
    // Without a loss the key is left out, not written as null.
    if (const auto loss = expected_loss(amounts, candidate)) {
        entry["expected_loss"] = *loss;
    }
    // A candidate that is not admissible has no figures to read, so its entry ends with the shared
    // keys.
    if (!candidate.figures) {
        return entry;
    }
    const SessionFigures& figures = *candidate.figures;
    if (const auto& odds = figures.exact) {
        for (const Outcome outcome : outcomes) {
            if (outcome != Outcome::won) {  // goal_probability above, for every method
                entry[probability_key(outcome)] = odds->probability(outcome);
            }
        }
        entry["expected_spins"] = odds->expected_spins;
        entry["solve_milliseconds"] = candidate.milliseconds;
        entry["states"] = figures.size.states;
        entry["memory_bytes"] = figures.size.memory_bytes;
    } else {
        // Figures without exact odds are taken to hold an estimate; this dereference relies on it.
        // The mean of the simulated spins goes under the same "expected_spins" key as the exact
        // value, so both methods can be read alike.
        const SimulatedEstimate& estimate = *figures.simulated;
        entry["standard_error"] = estimate.goal_standard_error();
        entry["expected_spins"] = estimate.mean_spins;
        entry["sessions"] = estimate.sessions;
        entry["seed"] = figures.seed;
        entry["refusal"] = figures.refusal;
        entry["near_best"] = candidate.near_best;
    }
    return entry;
}

}  // namespace

void print_best_json(const BestConfiguration& configuration, const BaseUnitChoice& choice) {
    nlohmann::json list = nlohmann::json::array();
    for (std::size_t index = 0; index < choice.candidates.size(); ++index) {
        list.push_back(candidate_json(configuration.candidates[index], configuration.amounts,
                                      choice.candidates[index]));
    }
    // choice.best is an index into both lists, so the base unit and the chance belong to the same
    // candidate.
    const nlohmann::json report = {
        {"candidates", list},
        {"best",
         {{"base_unit", amount_json(configuration.candidates[choice.best])},
          {"goal_probability", choice.candidates[choice.best].goal_probability()}}}};
    std::printf("%s\n", report.dump(2).c_str());
}

}  // namespace morandel::cli
