// The interpreter's Mersenne Twister (MT19937), word for word: the same raw
// state as random.Random.getstate() lists it (624 words and the position of
// the next one), the same block regeneration and the same tempering.
#pragma once

#include <array>
#include <cstdint>

namespace morandel {

struct TwisterState {
    static constexpr int word_count = 624;
    std::array<std::uint32_t, word_count> words{};
    int position = word_count;  // the next word to temper; word_count: regenerate first

    friend bool operator==(const TwisterState&, const TwisterState&) = default;
};

// The state that the reference generator's init_genrand(seed) makes.
TwisterState seeded_twister(std::uint32_t seed);

// Regenerates all 624 words, as the interpreter does when its position
// reaches the end of the block, and sets the position to 0.
void regenerate_block(TwisterState& state);

// The top 6 bits of each tempered word of the block from `begin` to `end`,
// which is what getrandbits(6) returns for that word; out[k] for word k.
void top_six_bits(const TwisterState& state, int begin, int end,
                  std::array<std::uint8_t, TwisterState::word_count>& out);

}  // namespace morandel
