// The solver's sizing against what it really allocates: every allocation of
// this program is counted (operator new and delete replaced), and the peak
// of a solve compared with what size_exact_chain said before it, which the
// solve then reports as its holding. Never below the peak, so that a chain
// said to fit the bound fits it; within half again of it, so that a chain
// that would fit is not refused.
#include <morandel/odds/exact_odds.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>
#include <optional>
#include <ostream>

namespace {

std::atomic<std::int64_t> held_bytes{0};
std::atomic<std::int64_t> peak_bytes{0};

void count(void* block) {
    const std::int64_t held = held_bytes += static_cast<std::int64_t>(malloc_usable_size(block));
    std::int64_t peak = peak_bytes.load();
    while (held > peak && !peak_bytes.compare_exchange_weak(peak, held)) {
    }
}

}  // namespace

void* operator new(std::size_t bytes) {
    void* const block = std::malloc(bytes == 0 ? 1 : bytes);  // NOLINT(cppcoreguidelines-no-malloc)
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    count(block);
    return block;
}

// The compiler takes this free for a mismatch with new: the new above is malloc's.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* block) noexcept {
    if (block != nullptr) {
        held_bytes -= static_cast<std::int64_t>(malloc_usable_size(block));
        std::free(block);  // NOLINT(cppcoreguidelines-no-malloc)
    }
}
#pragma GCC diagnostic pop

void operator delete(void* block, std::size_t /*bytes*/) noexcept { operator delete(block); }

namespace morandel {
namespace {

struct Chain {
    double base_unit = 0;
    int balance = 0;
    int goal = 0;
    int max_loss = 0;
    std::optional<Money> max_corner;
    int lanes = 1;
    bool session_figures = false;
    int block_highs = 0;  // the machine's most in step
};

std::ostream& operator<<(std::ostream& out, const Chain& chain) {
    return out << chain.base_unit << "/" << chain.balance << "/" << chain.goal << "/"
               << chain.max_loss << (chain.max_corner ? " at a corner limit" : "") << " on "
               << chain.lanes << " lanes" << (chain.session_figures ? " with the figures" : "")
               << (chain.block_highs > 0 ? " by " + std::to_string(chain.block_highs) + " highs"
                                         : "");
}

class SolverMemory : public testing::TestWithParam<Chain> {};

TEST_P(SolverMemory, TheSizingHoldsThePeakWithinHalfAgainOfIt) {
    const Chain& chain = GetParam();
    const auto plan = plan_in_cents({Money::real(chain.base_unit), Money::whole(chain.balance),
                                     Money::whole(chain.goal), Money::whole(chain.max_loss)});
    ASSERT_TRUE(plan);
    const TableLimit limit = table_limit_for(*plan, Money::real(chain.base_unit), chain.max_corner);
    const ExactOddsLimits limits{.lanes = chain.lanes,
                                 .session_figures = chain.session_figures,
                                 .block_highs = chain.block_highs};
    const ChainSize sized = size_exact_chain(*plan, limit, limits);
    const std::int64_t before = held_bytes.load();
    peak_bytes = before;
    const ExactSolution solution = solve_exact_odds(*plan, limits, limit);
    const auto peak = static_cast<std::size_t>(peak_bytes.load() - before);
    ASSERT_TRUE(solution.odds);
    EXPECT_EQ(solution.size.memory_bytes, sized.memory_bytes);
    EXPECT_GE(sized.memory_bytes, peak);
    EXPECT_LE(static_cast<double>(sized.memory_bytes), 1.5 * static_cast<double>(peak));
}

// Chains of every shape: with highs that share their levels and without,
// deep deficits and few highs (where the lanes' workspaces are the peak),
// a table limit (where every high plays its levels alike, the figures
// summed apart), a single state, every number of highs in step.
INSTANTIATE_TEST_SUITE_P(Chains, SolverMemory,
                         testing::Values(Chain{0.1, 1000, 200, 500, std::nullopt},
                                         Chain{0.1, 1000, 200, 500, std::nullopt, 4, true},
                                         Chain{1, 100, 20, 50, std::nullopt},
                                         Chain{2, 10000, 1000, 4000, Money::whole(10), 3},
                                         Chain{2, 10000, 1000, 4000, Money::whole(10), 3, true},
                                         Chain{0.5, 5000, 100, 4000, Money::whole(50), 1, true},
                                         Chain{0.05, 10000, 10, 5000, std::nullopt, 16, true},
                                         Chain{0.05, 10000, 10, 5000, std::nullopt, 1, true},
                                         Chain{0.05, 10000, 10, 5000, std::nullopt, 16, true, 1},
                                         Chain{0.01, 10000, 5, 5000, std::nullopt, 16, false, 2},
                                         Chain{0.01, 10000, 5, 5000, std::nullopt, 16},
                                         Chain{0.01, 1000, 400, 1000, Money::whole(20), 2, true},
                                         Chain{25, 1000, 100, 400, std::nullopt}));

}  // namespace
}  // namespace morandel
