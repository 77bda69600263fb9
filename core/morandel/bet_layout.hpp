// The Morandel bet: one chip unit on the square 0-1-2-3, one on each of five
// chevals and two on the six-line 31-36, eight units in all, covering 20 of
// the 37 numbers of the single-zero wheel.
#pragma once

#include <array>
#include <cstdint>
#include <utility>

namespace morandel {

inline constexpr std::array<int, 20> winning_numbers = {
    0, 1, 2, 3, 8, 11, 13, 14, 15, 17, 18, 20, 27, 30, 31, 32, 33, 34, 35, 36};

// The chevals in the order in which the live session places them.
inline constexpr std::array<std::pair<int, int>, 5> cheval_pairs = {
    {{8, 11}, {13, 14}, {15, 18}, {17, 20}, {27, 30}}};

// The payout groups, tested in this order, each with its numbers in the
// order in which they are compared.
inline constexpr std::array<int, 4> square_numbers = {0, 1, 2, 3};
inline constexpr std::array<int, 10> cheval_numbers = {8, 11, 13, 14, 15, 18, 17, 20, 27, 30};
inline constexpr std::array<int, 6> six_line_numbers = {31, 32, 33, 34, 35, 36};

// What a winning number pays. `covered_unpaid` arises only for a value that
// compares equal to a covered number but to none of the payout groups.
enum class Hit : std::uint8_t { square, cheval, six_line, covered_unpaid, uncovered };

constexpr Hit hit_for_number(int number) {
    for (int covered : square_numbers) {
        if (number == covered) {
            return Hit::square;
        }
    }
    for (int covered : cheval_numbers) {
        if (number == covered) {
            return Hit::cheval;
        }
    }
    for (int covered : six_line_numbers) {
        if (number == covered) {
            return Hit::six_line;
        }
    }
    return Hit::uncovered;
}

}  // namespace morandel
