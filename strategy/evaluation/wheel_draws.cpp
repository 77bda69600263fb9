/*
 * Turns the twister's words into wheel numbers, a block at a time, keeping six-bit values below 37
 * and rejecting the rest. Each kept number has the position after its word beside it, so state()
 * tells where the generator stands after the last number handed out, rejected words before it
 * included.
 */
#include "wheel_draws.hpp"

namespace morandel {

namespace {
constexpr std::uint8_t wheel_size = 37;
}

WheelDraws::WheelDraws(const TwisterState& state, DrawPacer& pacer) : pacer_(pacer) {
    resume(state);
}

TwisterState WheelDraws::state() const {
    TwisterState current = twister_;
    if (next_ > 0) {
        current.position = position_after_[next_ - 1];
    }
    return current;
}

void WheelDraws::resume(const TwisterState& state) {
    twister_ = state;
    count_ = 0;
    next_ = 0;
}

void WheelDraws::refill() {
    twister_ = state();
    pacer_.at_block_boundary(*this);
    std::array<std::uint8_t, TwisterState::word_count> bits{};
    count_ = 0;
    next_ = 0;
    while (count_ == 0) {
        if (twister_.position >= TwisterState::word_count) {
            regenerate_block(twister_);
        }
        top_six_bits(twister_, bits);
        for (int k = twister_.position; k < TwisterState::word_count; ++k) {
            // Every value is written, but only a kept one moves count_ on: after 40 and then 12,
            // the 12 has overwritten the 40 at index 0.
            numbers_[count_] = bits[k];
            position_after_[count_] = static_cast<std::uint16_t>(k + 1);
            count_ += bits[k] < wheel_size ? 1 : 0;
        }
        if (count_ == 0) {
            // Only rejected words were left: the next draw skips them all.
            twister_.position = TwisterState::word_count;
        }
    }
}

}  // namespace morandel
