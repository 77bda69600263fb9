// Where the host's sampled estimate falls. `Morandel_Percentage` counts the
// sessions that reach the goal among 1000 and returns
// round(count * 100 / 1000, 2); with the exact probability p of one session,
// the count is Binomial(1000, p). The band is the central interval of that
// distribution: from the largest count below which at most 2.5 % of the mass
// lies to the smallest count above which at most 2.5 % lies, so that it
// holds at least 95 % of the estimates.
#pragma once

namespace morandel {

struct EstimateBand {
    int low_count = 0;   // inclusive
    int high_count = 0;  // inclusive
    double coverage = 0;  // the chance that an estimate falls within
};

EstimateBand estimate_band(double goal_probability, int sessions = 1000, double tail = 0.025);

// The estimate that the host returns for `count` successes.
double estimate_for_count(int count, int sessions = 1000);

}  // namespace morandel
