/*
 * Converts a session's figures from cents and spins into money and hours, filling every field for
 * an exact solve but only the balances, loss and spread for a simulated one.
 */
#include <morandel/odds/session_costs.hpp>

#include <cmath>

namespace morandel {

SessionCosts session_costs(const SessionFigures& figures, Money initial_balance,
                           const TableTime& time) {
    SessionCosts costs;
    costs.expected_final_balance = figures.expected_final_cents() / 100;
    costs.expected_loss = initial_balance.as_double() - costs.expected_final_balance;
    if (figures.simulated) {
        // The root comes before the division because the variance is in squared cents: 250000
        // gives 500 cents, so 5.
        costs.final_balance_sd = std::sqrt(figures.simulated->final_variance) / 100;
        return costs;
    }
    // Without a simulation the exact figures must be present with their detail; value() throws if
    // that is empty.
    const SessionDetail& detail = figures.exact->detail.value();
    const double waiting =
        expected_waiting_spins(detail.expected_progressions, time.wait_count, time.history);
    costs.expected_wagered = detail.expected_wagered_cents / 100;
    costs.expected_progressions = detail.expected_progressions;
    costs.expected_waiting_spins = waiting;
    costs.expected_hours = (figures.exact->expected_spins + waiting) * time.spin_seconds / 3600;
    costs.final_balance_sd = detail.final_sd_cents / 100;
    return costs;
}

}  // namespace morandel
