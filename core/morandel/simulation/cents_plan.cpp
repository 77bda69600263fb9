/*
 * Turns a session's amounts into a table of whole cents and plays sessions from it. The settlement
 * rules are evaluated in doubles once per level, from the first level up to one that cannot be
 * played, which closes the table. A session already under way can be carried over into cents, and
 * the batch loop plays many sessions in a row, telling the draws how many numbers it used.
 */
#include <morandel/simulation/cents_plan.hpp>

#include <morandel/round2.hpp>

#include <cmath>

namespace morandel {

namespace {

constexpr std::int64_t unplayable = CentsPlan::unplayable;

std::optional<std::int64_t> cents_of(Money amount) {
    const double value = amount.as_double();
    // NaN would slip through the size comparison, hence the finite test; llround has no defined
    // result for a value it cannot hold.
    if (!std::isfinite(value) || std::fabs(value) * 100 >= static_cast<double>(cents_bound)) {
        return std::nullopt;
    }
    const auto cents = static_cast<std::int64_t>(std::llround(value * 100));
    if (cents_to_double(cents) != value) {
        return std::nullopt;  // not a round2 result
    }
    return cents;
}

// Smallest cent count whose balance passes `balance >= bound`.
std::optional<std::int64_t> smallest_balance_reaching(Money bound) {
    const double value = bound.as_double();
    if (!std::isfinite(value) || std::fabs(value) * 100 >= static_cast<double>(cents_bound)) {
        return std::nullopt;
    }
    // The product can round across a whole cent, so this is a first guess that the loops correct
    // with the real comparison. For 1.1 it is 110.00000000000001, hence 111, and the first loop
    // steps back to 110.
    auto cents = static_cast<std::int64_t>(std::ceil(value * 100));
    while (Money::real(cents_to_double(cents - 1)) >= bound) {
        --cents;
    }
    while (!(Money::real(cents_to_double(cents)) >= bound)) {
        ++cents;
    }
    return cents;
}

std::optional<CentsLevel> level_in_cents(const SessionAmounts& amounts, Money stake,
                                        std::int64_t goal_line) {
    const Money bound = balance_covering(stake, amounts.initial_balance, amounts.max_loss);
    // Tested before any conversion: stakes double, so a level out of reach may also be out of the
    // cents range, and it must close the plan rather than make it fail.
    if (bound >= amounts.initial_balance + amounts.goal) {
        return CentsLevel{unplayable, {}};
    }
    const auto floor = smallest_balance_reaching(bound);
    // Catches a bound just under the goal with no cent between them: 119.995 and 120.00 both map
    // to 12000.
    if (floor && *floor >= goal_line) {
        return CentsLevel{unplayable, {}};
    }
    const auto stake_cents = cents_of(stake);
    if (!floor || !stake_cents) {
        return std::nullopt;
    }
    CentsLevel level{*floor, {}};
    level.deficit_change.fill(*stake_cents);  // a hit without payout
    // settle_spin's payout, round2(chips * return_per_chip) as cents.
    for (const PayoutGroup& group : payout_groups) {
        const auto chips = cents_of(group_chips(group, stake));
        if (!chips) {
            return std::nullopt;
        }
        // Negative when the hit wins: a stake of 800 with chips of 100 returning, say, 9 each
        // changes the deficit by -100.
        level.deficit_change[static_cast<int>(group.hit)] =
            *stake_cents - group.return_per_chip * *chips;
    }
    return level;
}

}  // namespace

std::optional<CentsPlan> plan_in_cents(const SessionAmounts& amounts) {
    CentsPlan plan;
    const auto initial = cents_of(amounts.initial_balance);
    const auto goal_line = smallest_balance_reaching(amounts.initial_balance + amounts.goal);
    if (!initial || !goal_line || !first_stake_positive(amounts.base_unit)) {
        return std::nullopt;
    }
    plan.initial_balance = *initial;
    plan.goal_line = *goal_line;
    try {
        // Only an unplayable level yields a plan. Levels rise one at a time, so a session stops at
        // that row and never reads past the table; running out of rows gives no plan.
        for (int index = 0; index < CentsPlan::max_levels; ++index) {
            const auto level =
                level_in_cents(amounts, stake_for_level(index + 1, amounts.base_unit), *goal_line);
            if (!level) {
                return std::nullopt;
            }
            plan.levels[index] = *level;
            if (level->floor == unplayable) {
                return plan;  // the session stops at this level whatever comes
            }
        }
    } catch (const std::overflow_error&) {
        // The settlement itself meets the overflow if a session gets there.
    }
    return std::nullopt;
}

std::string outside_cents_range_text() {
    // The remainder of 2^40 is 76, which prints as 10995116277.76; a one-digit remainder such as 5
    // would be padded to 05.
    const std::string cents = std::to_string(cents_bound % 100);
    return "the amounts cannot be followed to the cent: the exact odds take finite amounts, "
           "balances below " +
           std::to_string(cents_bound / 100) + "." + std::string(2 - cents.size(), '0') + cents +
           " (2^40 cents) and at most " + std::to_string(CentsPlan::max_levels - 1) +
           " doublings of the stake";
}

std::variant<CentsPlan, Unplayable> playable_plan(const SessionAmounts& amounts) {
    // Tested here as well because plan_in_cents returns the same empty result for both reasons.
    if (!first_stake_positive(amounts.base_unit)) {
        return Unplayable::first_stake;
    }
    if (std::optional<CentsPlan> plan = plan_in_cents(amounts)) {
        return *plan;
    }
    return Unplayable::outside_cents;
}

std::optional<CentsSession> cents_session_of(const CentsPlan& plan, const BettingState& state) {
    const auto high = cents_of(state.last_balance);
    const auto balance = cents_of(state.balance);
    const std::int64_t level = state.level - 1;
    if (!high || !balance || *balance > *high || level < 0 || level >= CentsPlan::max_levels) {
        return std::nullopt;
    }
    // Rows after the unplayable one keep a floor of 0 and would look playable, so the lower levels
    // are checked. The level itself may be unplayable: that session is simply over.
    for (std::int64_t below = 0; below < level; ++below) {
        if (plan.levels[below].floor == unplayable) {
            return std::nullopt;  // a level that no session reaches
        }
    }
    return CentsSession{*high, *high - *balance, level};
}

std::int64_t sessions_reaching_goal(const CentsPlan& plan, std::int64_t sessions,
                                    WheelDraws& draws) {
    const CentsSession opening{plan.initial_balance, 0, 0};
    std::int64_t reached = 0;
    detail::CentsSpins spins(plan, opening);
    // Counts the sessions that are over and opens the next; false when the
    // last is over.
    const auto next_goes_on = [&] {
        // A loop, since an opening state can be over before its first spin; such sessions are
        // counted without using a draw.
        while (!spins.go_on()) {
            reached += spins.balance() >= plan.goal_line ? 1 : 0;
            if (--sessions == 0) {
                return false;
            }
            spins = detail::CentsSpins(plan, opening);
        }
        return true;
    };
    // The count must be positive before the lambda runs, because its countdown stops only on
    // exactly 0.
    if (sessions <= 0 || !next_goes_on()) {
        return reached;
    }
    // A batch is asked for only when a spin is to come.
    for (;;) {
        const std::span<const std::uint8_t> batch = draws.untaken();
        for (std::size_t taken = 0; taken < batch.size();) {
            spins.spin(batch[taken++]);
            if (!next_goes_on()) {
                // Reports only the numbers played, so the rest of the batch stays for the next
                // caller.
                draws.take(taken);
                return reached;
            }
        }
        draws.take(batch.size());
    }
}

}  // namespace morandel
