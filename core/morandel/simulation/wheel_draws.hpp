// The winning numbers of random.randint(0, 36) taken straight from the
// twister: getrandbits(6) is the top 6 bits of one word, drawn again while
// it is 37 or more. The accepted draws of a block are gathered in one pass,
// so that taking one is a load, without a hard-to-predict branch per spin.
#pragma once

#include <morandel/simulation/mersenne_twister.hpp>

#include <array>
#include <cstdint>

namespace morandel {

class WheelDraws;

// Called at every block boundary, before the next block is used: the place
// where a long computation lets the rest of the process in.
class DrawPacer {
public:
    virtual void at_block_boundary(WheelDraws& draws) = 0;

protected:
    ~DrawPacer() = default;
};

// The pacer of draws that nothing else waits for.
struct NoPause final : DrawPacer {
    void at_block_boundary(WheelDraws& /*draws*/) override {}
};

class WheelDraws {
public:
    WheelDraws(const TwisterState& state, DrawPacer& pacer);

    int next_number() {
        if (next_ == count_) {
            refill();
        }
        return numbers_[next_++];
    }

    // The twister's state after the draws taken so far, as the interpreter
    // would hold it.
    TwisterState state() const;
    // Continues from another state (the interpreter's, read afresh).
    void resume(const TwisterState& state);

private:
    void refill();
    // The twister position just after the draws taken from the batch.
    int position_after_taken() const;

    DrawPacer& pacer_;
    // The interpreter's state before the first draw of the gathered batch.
    TwisterState twister_;
    std::array<std::uint8_t, TwisterState::word_count> six_bits_{};
    std::array<std::uint8_t, TwisterState::word_count + 16> numbers_{};
    int count_ = 0;
    int next_ = 0;
};

}  // namespace morandel
