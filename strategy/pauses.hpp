// The live session's fixed pauses, the only waiting it does of its own (on
// the caller's thread, through the interpreter's time.sleep): written once
// here, for the session and the wait for uncovered numbers.
#pragma once

namespace morandel {

// Seconds as time.sleep receives them: a whole number as an int, a fraction
// as a float.
struct Pause {
    double seconds;

    [[nodiscard]] constexpr bool whole() const {
        return seconds == static_cast<double>(static_cast<long long>(seconds));
    }
};

// Between the two spoken messages, once, while the table is not ready.
inline constexpr Pause announcement_pause{7};
// After each stake is paid, before the table is asked whether betting closed.
inline constexpr Pause spin_pause{1};
// Between the chip laid on black and its withdrawal, during the wait.
inline constexpr Pause black_chip_pause{0.1};
// After the repeat button and after the double button.
inline constexpr Pause button_pause{0.05};
// After each chip laid on the bet's positions.
inline constexpr Pause chip_pause{0.01};

}  // namespace morandel
