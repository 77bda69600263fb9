#include <morandel/simulation/wheel_draws.hpp>

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace morandel {
namespace {

struct CountingPacer final : DrawPacer {
    int boundaries = 0;
    void at_block_boundary(WheelDraws&) override { ++boundaries; }
};

TEST(WheelDraws, AreTheTopSixBitsOfTheStandardTwisterBelow37) {
    std::mt19937 reference(20261223U);
    CountingPacer pacer;
    WheelDraws draws(seeded_twister(20261223U), pacer);
    for (int draw = 0; draw < 100000; ++draw) {
        std::uint32_t expected = 0;
        do {
            expected = reference() >> 26;
        } while (expected >= 37);
        ASSERT_EQ(draws.next_number(), static_cast<int>(expected)) << draw;
    }
    EXPECT_GT(pacer.boundaries, 100);
}

TEST(WheelDraws, StateAfterDrawsContinuesTheSameSequence) {
    CountingPacer pacer;
    WheelDraws first(seeded_twister(7U), pacer);
    std::vector<int> drawn;
    drawn.reserve(1000);
    for (int draw = 0; draw < 1000; ++draw) {
        drawn.push_back(first.next_number());
    }
    const TwisterState midway = first.state();
    WheelDraws resumed(midway, pacer);
    for (int draw = 0; draw < 1000; ++draw) {
        ASSERT_EQ(resumed.next_number(), first.next_number()) << draw;
    }
    EXPECT_LT(midway.position, TwisterState::word_count + 1);
}

// Short runs of draws from every kind of starting point (a block to make
// first, its start, midway, its end), across the short first batch: the
// state after them continues the sequence, and the words change only when
// a block is made.
TEST(WheelDraws, StateAfterAFewDrawsContinuesTheSameSequence) {
    CountingPacer pacer;
    for (const int start : {0, 1, 300, 600, 623, TwisterState::word_count}) {
        TwisterState opening = seeded_twister(11U);
        regenerate_block(opening);
        opening.position = start;
        for (int taken = 0; taken < 60; ++taken) {
            WheelDraws first(opening, pacer);
            for (int draw = 0; draw < taken; ++draw) {
                first.next_number();
            }
            const TwisterState midway = first.state();
            EXPECT_EQ(first.words_changed(), !(midway.words == opening.words))
                << start << " " << taken;
            WheelDraws resumed(midway, pacer);
            for (int draw = 0; draw < 400; ++draw) {
                ASSERT_EQ(resumed.next_number(), first.next_number()) << start << " " << taken;
            }
        }
    }
}

}  // namespace
}  // namespace morandel
