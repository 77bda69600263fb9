// The fallback for a chain beyond the memory bound: its seed reads every
// input that tells one session from another, the table limit included, so
// that two sessions never share a simulation by chance of their amounts,
// and the simulation it seeds plays the session at its table limit.
#include <morandel/odds/session_figures.hpp>

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace morandel {
namespace {

struct SeedCase {
    std::string changed;
    SessionAmounts amounts;
    std::optional<Money> max_corner;
};

Money real(double value) { return Money::real(value); }

std::uint32_t seed_of(const SeedCase& given) {
    const CentsPlan plan = *plan_in_cents(given.amounts);
    return fallback_seed(plan, table_limit_for(plan, given.amounts.base_unit, given.max_corner));
}

TEST(FallbackSeed, EachInputAndTheTableLimitChangeIt) {
    const SessionAmounts base{real(0.1), real(1000), real(200), real(500)};
    const SeedCase plain{"nothing", base, std::nullopt};
    const std::vector<SeedCase> changes = {
        {"the base unit", {real(0.2), real(1000), real(200), real(500)}, std::nullopt},
        {"the balance", {real(0.1), real(1001), real(200), real(500)}, std::nullopt},
        {"the goal", {real(0.1), real(1000), real(201), real(500)}, std::nullopt},
        {"the max loss", {real(0.1), real(1000), real(200), real(501)}, std::nullopt},
        {"a table limit that binds", base, real(5)},
        {"a lower table limit", base, real(1)},
    };
    EXPECT_EQ(seed_of(plain), seed_of(plain));
    for (const SeedCase& changed : changes) {
        EXPECT_NE(seed_of(changed), seed_of(plain)) << changed.changed;
    }
    // A limit that no stake reaches is no limit.
    EXPECT_EQ(seed_of({"a limit never met", base, real(1e9)}), seed_of(plain));
}

TEST(FallbackSeed, TheRefusedChainIsSimulatedFromItAtItsTableLimit) {
    const CentsPlan plan = *plan_in_cents({real(0.1), real(1000), real(200), real(500)});
    const ExactOddsLimits tiny{.max_memory_bytes = 1};
    const TableLimit limit = table_limit_for(plan, real(0.1), real(5));
    const SessionFigures at_table = exact_or_simulated(plan, tiny, limit, nullptr);
    const SessionFigures unlimited = exact_or_simulated(plan, tiny, {}, nullptr);
    ASSERT_TRUE(at_table.simulated && unlimited.simulated);
    EXPECT_EQ(at_table.seed, fallback_seed(plan, limit));
    EXPECT_NE(at_table.seed, unlimited.seed);
    // The limit stops sessions short of the goal: fewer spins on average.
    EXPECT_LT(at_table.simulated->mean_spins, unlimited.simulated->mean_spins);
}

}  // namespace
}  // namespace morandel
