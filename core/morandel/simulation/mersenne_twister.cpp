/*
 * Advances the generator a whole block at a time. Seeding leaves the block marked as used up, so
 * it must be regenerated before its words are tempered. Tempering reads the words without changing
 * them or the position, which is left to the caller to move.
 */
#include <morandel/simulation/mersenne_twister.hpp>

// Both block loops vectorise; with GCC on x86-64 an AVX2 version is built
// beside the baseline one and chosen when the process starts.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__) && defined(__linux__)
#define MORANDEL_VECTOR_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define MORANDEL_VECTOR_CLONES
#endif

namespace morandel {

namespace {

constexpr int block = TwisterState::word_count;
constexpr int shift = 397;
constexpr std::uint32_t matrix = 0x9908b0dfU;
constexpr std::uint32_t upper_mask = 0x80000000U;
constexpr std::uint32_t lower_mask = 0x7fffffffU;

constexpr std::uint32_t twisted(std::uint32_t word, std::uint32_t next, std::uint32_t far) {
    // Joins the top bit of one word to the low 31 bits of the next. Negating the lowest bit gives
    // all ones or zero, which applies the matrix without a branch.
    const std::uint32_t joined = (word & upper_mask) | (next & lower_mask);
    return far ^ (joined >> 1) ^ (static_cast<std::uint32_t>(-(joined & 1U)) & matrix);
}

}  // namespace

TwisterState seeded_twister(std::uint32_t seed) {
    TwisterState state;
    state.words[0] = seed;
    for (int k = 1; k < block; ++k) {
        const std::uint32_t previous = state.words[k - 1];
        state.words[k] = 1812433253U * (previous ^ (previous >> 30)) + static_cast<std::uint32_t>(k);
    }
    state.position = block;
    return state;
}

MORANDEL_VECTOR_CLONES
void regenerate_block(TwisterState& state) {
    std::uint32_t* words = state.words.data();
    // Works in place, so the order matters. Up to k = 226 the far word, k + 397, is still an old
    // one; from 227 it wraps to k - 227, which is already new. The last word takes the new
    // words[0] as its neighbour.
    for (int k = 0; k < block - shift; ++k) {
        words[k] = twisted(words[k], words[k + 1], words[k + shift]);
    }
    for (int k = block - shift; k < block - 1; ++k) {
        words[k] = twisted(words[k], words[k + 1], words[k + shift - block]);
    }
    words[block - 1] = twisted(words[block - 1], words[0], words[shift - 1]);
    state.position = 0;
}

MORANDEL_VECTOR_CLONES
void top_six_bits(const TwisterState& state, int begin, int end,
                  std::array<std::uint8_t, TwisterState::word_count>& out) {
    for (int k = begin; k < end; ++k) {
        std::uint32_t y = state.words[k];
        y ^= y >> 11;
        y ^= (y << 7) & 0x9d2c5680U;
        y ^= (y << 15) & 0xefc60000U;
        y ^= y >> 18;
        // Leaves a value from 0 to 63.
        out[k] = static_cast<std::uint8_t>(y >> 26);
    }
}

}  // namespace morandel
