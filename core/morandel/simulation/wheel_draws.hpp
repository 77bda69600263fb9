// The winning numbers of random.randint(0, 36) taken straight from the
// twister: getrandbits(6) is the top 6 bits of one word, drawn again while
// it is 37 or more. The accepted draws of a block are gathered in one pass,
// so that taking one is a load, without a hard-to-predict branch per spin;
// the first batch after a start or a resume is a few words only, since a
// short call takes a few draws.
#pragma once

#include <morandel/simulation/mersenne_twister.hpp>

#include <array>
#include <cstdint>
#include <span>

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
    // The batch buffers are left unset (below).
    WheelDraws(const TwisterState& state, DrawPacer& pacer);
    // Starts from the state that `load(TwisterState&)` writes, where it is.
    template <class Load>
    WheelDraws(DrawPacer& pacer, Load&& load)  // NOLINT(cppcoreguidelines-pro-type-member-init)
        : pacer_(pacer) {
        resume_from(load);
    }

    int next_number() {
        if (next_ == count_) {
            refill();
        }
        return numbers_[next_++];
    }
    int operator()() { return next_number(); }

    // The numbers of the batch not taken yet, at least one: a loop takes
    // what it needs of them, then says how many with `take`.
    std::span<const std::uint8_t> untaken() {
        if (next_ == count_) {
            refill();
        }
        return {numbers_.data() + next_, static_cast<std::size_t>(count_ - next_)};
    }
    void take(std::size_t count) { next_ += static_cast<int>(count); }

    // The twister's state after the draws taken so far, as the interpreter
    // would hold it: its words and the position after the draws taken.
    TwisterState state() const;
    const std::array<std::uint32_t, TwisterState::word_count>& words() const {
        return twister_.words;
    }
    int position() const;
    // The words differ from those resumed from: a block was made since.
    bool words_changed() const { return words_changed_; }

    // Continues from another state (the interpreter's, read afresh).
    void resume(const TwisterState& state);
    template <class Load>
    void resume_from(Load&& load) {
        load(twister_);
        count_ = 0;
        next_ = 0;
        first_batch_ = true;
        words_changed_ = false;
    }

private:
    void refill();

    DrawPacer& pacer_;
    // The interpreter's state before the first draw of the gathered batch.
    TwisterState twister_;
    // The batch: the words from twister_.position to batch_end_. Each batch
    // writes what it reads; left unset, since clearing them would cost a
    // short call more than its draws.
    std::array<std::uint8_t, TwisterState::word_count> six_bits_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    std::array<std::uint8_t, TwisterState::word_count + 16> numbers_;  // NOLINT(cppcoreguidelines-pro-type-member-init)
    int batch_end_ = TwisterState::word_count;
    int count_ = 0;
    int next_ = 0;
    bool first_batch_ = true;
    bool words_changed_ = false;
};

}  // namespace morandel
