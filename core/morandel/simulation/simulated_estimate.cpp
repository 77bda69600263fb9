/*
 * Splits the sessions into chunks, each played on its own generator, and lets threads claim chunks
 * from a shared counter. Each chunk leaves plain sums in its own slot; once the threads have
 * joined, the slots are added up and turned into means and variances. The standard errors are
 * derived from these on request.
 */
#include <morandel/simulation/simulated_estimate.hpp>

#include <morandel/simulation/wheel_draws.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace morandel {

namespace {


// Holds sums, not means, so that chunks can simply be added. The gain is used in place of the
// final balance because its squares are smaller and its variance is the same.
struct ChunkTotals {
    std::int64_t reached = 0;
    std::int64_t spins = 0;
    double spins_squared = 0;
    std::int64_t gain = 0;  // final balances less the initial one, in cents
    double gain_squared = 0;
};

// A well-mixed 32-bit seed for each chunk of each run.
std::uint32_t chunk_seed(std::uint32_t seed, std::int64_t chunk) {
    // The seed fills the upper half and the chunk the lower: seed 1 with chunk 2 gives
    // 0x100000002. Such neighbouring inputs differ in few bits, which the multiplications and
    // shifts spread over the result.
    std::uint64_t mixed = (std::uint64_t{seed} << 32) + static_cast<std::uint64_t>(chunk);
    mixed += 0x9e3779b97f4a7c15ULL;
    mixed = (mixed ^ (mixed >> 30)) * 0xbf58476d1ce4e5b9ULL;
    mixed = (mixed ^ (mixed >> 27)) * 0x94d049bb133111ebULL;
    return static_cast<std::uint32_t>((mixed ^ (mixed >> 31)) >> 32);
}

ChunkTotals play_chunk(const CentsPlan& plan, std::int64_t sessions, std::uint32_t seed,
                       const std::atomic<bool>* stop) {
    NoPause pacer;
    WheelDraws draws(seeded_twister(seed), pacer);
    std::int64_t spins = 0;
    const auto next_number = [&] {
        ++spins;
        return draws.next_number();
    };
    ChunkTotals totals;
    for (std::int64_t session = 0; session < sessions; ++session) {
        // A relaxed load is enough, since the flag guards no other data. A stopped chunk holds
        // fewer sessions than asked for.
        if (stop != nullptr && stop->load(std::memory_order_relaxed)) {
            break;
        }
        const std::int64_t spins_before = spins;
        const std::int64_t gain = final_balance_in_cents(plan, next_number) - plan.initial_balance;
        const auto session_spins = static_cast<double>(spins - spins_before);
        // Adding the initial balance back gives the final one: from 10000 cents, a gain of 5200 is
        // 15200, which reaches a goal line of 15000.
        totals.reached += gain + plan.initial_balance >= plan.goal_line ? 1 : 0;
        totals.spins_squared += session_spins * session_spins;
        totals.gain += gain;
        totals.gain_squared += static_cast<double>(gain) * static_cast<double>(gain);
    }
    totals.spins = spins;
    return totals;
}

}  // namespace

double SimulatedEstimate::goal_probability() const {
    return static_cast<double>(reached) / static_cast<double>(sessions);
}

double SimulatedEstimate::goal_standard_error() const {
    const double p = goal_probability();
    // The spread of a proportion: p = 0.6 over 10000 sessions gives sqrt(0.24 / 10000), about
    // 0.0049.
    return std::sqrt(p * (1 - p) / static_cast<double>(sessions));
}

double SimulatedEstimate::spins_standard_error() const {
    return std::sqrt(spins_variance / static_cast<double>(sessions));
}

double SimulatedEstimate::final_standard_error() const {
    return std::sqrt(final_variance / static_cast<double>(sessions));
}

SimulatedEstimate simulate_sessions(const CentsPlan& plan, const SimulationRun& run) {
    const std::int64_t sessions = run.sessions;
    const std::int64_t chunk_sessions = run.chunk_sessions;
    unsigned threads = run.threads;
    // Rounds up, so chunk_sessions must be positive. 100000 sessions in chunks of 65536 make 2
    // chunks, the last with 34464.
    const std::int64_t chunks = (sessions + chunk_sessions - 1) / chunk_sessions;
    // Each slot is written only by the thread that claimed its chunk, so the writes need no lock.
    std::vector<ChunkTotals> totals(static_cast<std::size_t>(chunks));
    std::atomic<std::int64_t> next_chunk{0};
    // A thread that fails ends the run with its error: the others take no
    // further chunk, and the first error is rethrown once all have joined.
    std::mutex failure_mutex;
    std::exception_ptr failure;
    const auto work = [&] {
        // An exception that left a worker's function would end the process, so it is carried over
        // to the calling thread.
        try {
            for (std::int64_t chunk = next_chunk++; chunk < chunks; chunk = next_chunk++) {
                const std::int64_t size =
                    std::min(chunk_sessions, sessions - chunk * chunk_sessions);
                totals[static_cast<std::size_t>(chunk)] =
                    play_chunk(plan, size, chunk_seed(run.seed, chunk), run.stop);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failure_mutex);
            failure = failure ? failure : std::current_exception();
            next_chunk = chunks;
        }
    };
    if (threads == 0) {
        // hardware_concurrency may return 0 when the count is not known.
        threads = std::max(1U, std::thread::hardware_concurrency());
    }
    {
        // Leaving this scope joins the workers, so failure and totals are read only after every
        // thread is done.
        std::vector<std::jthread> workers;
        // Starts at 1 because the calling thread works too, and stops at the number of chunks so
        // that no thread is started without one to claim.
        for (unsigned worker = 1; worker < std::min<std::int64_t>(threads, chunks); ++worker) {
            workers.emplace_back(work);
        }
        work();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    // Added in chunk order, so that the sums do not depend on the threads.
    ChunkTotals all;
    for (const ChunkTotals& chunk : totals) {
        all.reached += chunk.reached;
        all.spins += chunk.spins;
        all.spins_squared += chunk.spins_squared;
        all.gain += chunk.gain;
        all.gain_squared += chunk.gain_squared;
    }
    SimulatedEstimate estimate;
    const auto count = static_cast<double>(sessions);
    estimate.sessions = sessions;
    estimate.reached = all.reached;
    estimate.mean_spins = static_cast<double>(all.spins) / count;
    estimate.spins_variance = all.spins_squared / count - estimate.mean_spins * estimate.mean_spins;
    const double mean_gain = static_cast<double>(all.gain) / count;
    estimate.mean_final_cents = static_cast<double>(plan.initial_balance) + mean_gain;
    // The mean of the squares less the square of the mean. Gains of 5000 and -10000 give 62500000
    // - 6250000 = 56250000, a deviation of 7500 cents.
    estimate.final_variance = all.gain_squared / count - mean_gain * mean_gain;
    return estimate;
}

}  // namespace morandel
