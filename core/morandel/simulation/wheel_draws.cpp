#include <morandel/simulation/wheel_draws.hpp>

#include <morandel/simulation/left_pack.hpp>

namespace morandel {

namespace {
constexpr std::uint8_t wheel_size = 37;
}

WheelDraws::WheelDraws(const TwisterState& state, DrawPacer& pacer) : pacer_(pacer) {
    resume(state);
}

int WheelDraws::position_after_taken() const {
    if (next_ > 0 && next_ == count_) {
        // The whole batch is taken: just after its last accepted word.
        int last = TwisterState::word_count - 1;
        while (six_bits_[last] >= wheel_size) {
            --last;
        }
        return last + 1;
    }
    int position = twister_.position;
    for (int taken = 0; taken < next_; ++position) {
        taken += six_bits_[position] < wheel_size ? 1 : 0;
    }
    return position;
}

TwisterState WheelDraws::state() const {
    TwisterState current = twister_;
    current.position = position_after_taken();
    return current;
}

void WheelDraws::resume(const TwisterState& state) {
    twister_ = state;
    count_ = 0;
    next_ = 0;
}

void WheelDraws::refill() {
    twister_.position = position_after_taken();
    next_ = 0;
    count_ = 0;
    pacer_.at_block_boundary(*this);
    while (count_ == 0) {
        if (twister_.position >= TwisterState::word_count) {
            regenerate_block(twister_);
        }
        top_six_bits(twister_, six_bits_);
        count_ = keep_below(six_bits_.data() + twister_.position, six_bits_.data() + six_bits_.size(),
                            wheel_size, numbers_.data());
        if (count_ == 0) {
            // Only rejected words were left: the next draw skips them all.
            twister_.position = TwisterState::word_count;
        }
    }
}

}  // namespace morandel
