/*
 * Computes the whole distribution of the success count, then narrows the full range from both ends
 * while the mass cut off stays within the tail. A count becomes a percentage by the same rounding
 * as the other amounts.
 */
#include <morandel/simulation/estimate_band.hpp>

#include <morandel/round2.hpp>

#include <cmath>
#include <vector>

namespace morandel {

namespace {

std::vector<double> binomial_masses(double p, int n) {
    std::vector<double> mass(static_cast<std::size_t>(n) + 1, 0.0);
    // The logarithms below would give infinity times 0, a NaN, at either end.
    if (p <= 0 || p >= 1) {
        mass[p <= 0 ? 0 : n] = 1;
        return mass;
    }
    const double log_p = std::log(p);
    const double log_q = std::log1p(-p);
    for (int k = 0; k <= n; ++k) {
        // Works in logarithms because factorials such as 1000! overflow a double.
        mass[k] = std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                           k * log_p + (n - k) * log_q);
    }
    return mass;
}

}  // namespace

EstimateBand estimate_band(double goal_probability, int sessions, double tail) {
    const std::vector<double> mass = binomial_masses(goal_probability, sessions);
    EstimateBand band{0, sessions, 0};
    // Each tail summed from its own end, so that neither is a difference
    // of nearly equal numbers.
    double below = mass[0];
    // below includes low_count itself. For masses 0.25, 0.5, 0.25 and a tail of 0.3, low_count
    // moves to 1 and stops there, as below is then 0.75.
    while (band.low_count < sessions && below <= tail) {
        below += mass[++band.low_count];
    }
    double above = mass[sessions];
    while (band.high_count > 0 && above <= tail) {
        above += mass[--band.high_count];
    }
    for (int k = band.low_count; k <= band.high_count; ++k) {
        band.coverage += mass[k];
    }
    return band;
}

double estimate_for_count(int count, int sessions) {
    return round2(count * 100.0 / sessions);
}

}  // namespace morandel
