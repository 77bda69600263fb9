#include <morandel/odds/base_unit_choice.hpp>

#include <morandel/best_choice.hpp>

#include <algorithm>
#include <chrono>
#include <functional>

namespace morandel {

namespace {

double goal_error(const CandidateOdds& candidate) {
    return candidate.figures ? candidate.figures->goal_standard_error() : 0.0;
}

bool simulated(const CandidateOdds& candidate) {
    return candidate.figures && !candidate.figures->is_exact();
}

// The best, how many share its chance, and the simulated ones near it.
void rank(BaseUnitChoice& choice) {
    std::vector<CandidateOdds>& candidates = choice.candidates;
    const auto chance = [](const CandidateOdds& candidate) { return candidate.goal_probability(); };
    // Among the candidates that count: one that does not is never the
    // best, even when every other one is at 0; the first when none counts.
    choice.best = first_of_best(candidates, [&](const CandidateOdds& candidate) {
        return candidate.figures ? chance(candidate) : -1.0;
    });
    const CandidateOdds& best = candidates[choice.best];
    choice.sharing_best = static_cast<std::size_t>(
        std::count_if(candidates.begin(), candidates.end(), [&](const CandidateOdds& candidate) {
            return chance(candidate) == chance(best);
        }));
    for (CandidateOdds& candidate : candidates) {
        candidate.near_best =
            &candidate != &best && simulated(candidate) &&
            near_best(chance(best), goal_error(best), chance(candidate), goal_error(candidate));
    }
}

}  // namespace

SessionAmounts rounded_amounts(const GivenAmounts& amounts, Money base_unit) {
    return {base_unit, round2(amounts.initial_balance), round2(amounts.goal),
            round2(amounts.max_loss)};
}

BaseUnitChoice choose_base_unit(const SessionAmounts& amounts,
                                std::span<const std::optional<Money>> candidates,
                                const TableLimits& table, const ExactOddsLimits& limits,
                                const std::atomic<bool>* stop, const CandidateWatch& watch) {
    BaseUnitChoice choice;
    choice.candidates.resize(candidates.size());
    std::vector<std::optional<CentsPlan>> plans(candidates.size());
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (!candidates[index]) {
            continue;
        }
        const auto plan = playable_plan(
            {*candidates[index], amounts.initial_balance, amounts.goal, amounts.max_loss});
        if (const auto* unplayable = std::get_if<Unplayable>(&plan)) {
            choice.unplayable = {index, *unplayable};
            return choice;
        }
        plans[index] = std::get<CentsPlan>(plan);
    }
    for (std::size_t index = 0; index < candidates.size(); ++index) {
        if (!plans[index]) {
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const Money base_unit = *candidates[index];
        const CentsPlan& plan = *plans[index];
        const TableLimit table_limit = table_limit_at(plan, base_unit, table);
        CandidateOdds& candidate = choice.candidates[index];
        candidate.figures = exact_or_simulated(plan, limits, table_limit, stop,
                                               watch ? watch(index) : FiguresWatch{});
        if (candidate.figures->stopped) {
            choice.stopped = true;
            return choice;
        }
        candidate.milliseconds =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
    }
    if (!choice.candidates.empty()) {
        rank(choice);
    }
    return choice;
}

BaseUnitChoice choose_base_unit(const GivenAmounts& amounts, std::span<const Money> base_units,
                                const TableLimits& table, const ExactOddsLimits& limits,
                                const std::atomic<bool>* stop, const CandidateWatch& watch) {
    std::vector<std::optional<Money>> counting;
    counting.reserve(base_units.size());
    for (const Money base_unit : base_units) {
        counting.push_back(admissible(base_unit, amounts.initial_balance, amounts.goal,
                                      amounts.max_loss, std::less_equal<>{})
                               ? std::optional(base_unit)
                               : std::nullopt);
    }
    return choose_base_unit(rounded_amounts(amounts, Money::whole(0)), counting, table, limits,
                            stop, watch);
}

}  // namespace morandel
