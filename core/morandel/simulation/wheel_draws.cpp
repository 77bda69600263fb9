/*
 * Turns twister words into wheel numbers, one batch at a time. A refill works out where the taken
 * draws end, empties the batch, lets the pacer run, then filters words from there until at least
 * one is accepted. The same position calculation serves the exported state, so drawing can
 * continue elsewhere.
 */
#include <morandel/simulation/wheel_draws.hpp>

#include <morandel/simulation/left_pack.hpp>

#include <algorithm>

namespace morandel {

namespace {
constexpr std::uint8_t wheel_size = 37;
// The first batch: about 18 draws.
constexpr int first_batch_words = 32;
}

WheelDraws::WheelDraws(const TwisterState& state,  // NOLINT(cppcoreguidelines-pro-type-member-init)
                       DrawPacer& pacer)
    : pacer_(pacer) {
    resume(state);
}

int WheelDraws::position() const {
    if (next_ > 0 && next_ == count_) {
        // The whole batch is taken: just after its last accepted word.
        int last = batch_end_ - 1;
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
    current.position = position();
    return current;
}

void WheelDraws::resume(const TwisterState& state) {
    resume_from([&](TwisterState& twister) { twister = state; });
}

void WheelDraws::refill() {
    // Must come before the counters are cleared, since it is derived from them. The pacer then
    // sees a consistent state and may resume the draws from another one.
    twister_.position = position();
    next_ = 0;
    count_ = 0;
    pacer_.at_block_boundary(*this);
    while (count_ == 0) {
        if (twister_.position >= TwisterState::word_count) {
            regenerate_block(twister_);
            words_changed_ = true;
        }
        // Rejected words at a batch's end are filtered again here: with 622 and 623 rejected,
        // begin is 622, nothing is kept, and position 624 brings a new block.
        const int begin = twister_.position;
        batch_end_ = first_batch_ ? std::min(TwisterState::word_count, begin + first_batch_words)
                                  : TwisterState::word_count;
        first_batch_ = false;
        top_six_bits(twister_, begin, batch_end_, six_bits_);
        count_ = keep_below(six_bits_.data() + begin, six_bits_.data() + batch_end_, wheel_size,
                            numbers_.data());
        if (count_ == 0) {
            // Only rejected words in the batch: the next draw skips them all.
            twister_.position = batch_end_;
        }
    }
}

}  // namespace morandel
