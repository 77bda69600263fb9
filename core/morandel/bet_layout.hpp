// The Morandel bet: one chip unit on the square 0-1-2-3, one on each of five
// chevals and two on the six-line 31-36, eight units in all, covering 20 of
// the 37 numbers of the single-zero wheel. The table below is the one
// statement of the layout and its payouts: the settlement, the cents plan
// (and so the exact chain) and the module's number lists are made from it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>

namespace morandel {

// What a winning number pays. `covered_unpaid` arises only for a value that
// compares equal to a covered number but to none of the payout groups.
enum class Hit : std::uint8_t { square, cheval, six_line, covered_unpaid, uncovered };

// The chevals in the order in which the live session places them.
inline constexpr std::array<std::pair<int, int>, 5> cheval_pairs = {
    {{8, 11}, {13, 14}, {15, 18}, {17, 20}, {27, 30}}};

// Each group's numbers in the order in which they are compared.
inline constexpr std::array<int, 4> square_numbers = {0, 1, 2, 3};
inline constexpr std::array<int, 10> cheval_numbers = {8, 11, 13, 14, 15, 18, 17, 20, 27, 30};
inline constexpr std::array<int, 6> six_line_numbers = {31, 32, 33, 34, 35, 36};

// The kinds of bet whose stake limits a table lists, in the order of the
// host's max_bets. The live session's own table limit is the corner's.
enum class TableBet : std::uint8_t {
    straight, split, street, corner, six_line, dozen_or_column, even_chance
};
inline constexpr std::size_t table_bet_count = 7;

// One payout group: its numbers, its chips on each of its positions (in
// eighths of the stake, so one chip unit is round2(stake / 8)), what a win
// returns per chip, the chip itself included, the name of its positions and
// the kind of bet whose limit a position's chip is held to.
struct PayoutGroup {
    Hit hit;
    std::span<const int> numbers;
    std::int64_t stake_eighths;
    std::int64_t return_per_chip;
    const char* position;
    TableBet limit;
};

// Tested in this order. The square 0-1-2-3 pays as a corner and is held
// to the corner's limit; each of the five chevals is a split.
inline constexpr std::array<PayoutGroup, 3> payout_groups = {{
    {Hit::square, square_numbers, 1, 9, "square", TableBet::corner},
    {Hit::cheval, cheval_numbers, 1, 18, "cheval", TableBet::split},
    {Hit::six_line, six_line_numbers, 2, 6, "six-line", TableBet::six_line},
}};

// The numbers the bet covers, in ascending order.
inline constexpr std::array<int, 20> covered_numbers = [] {
    std::array<int, 20> numbers{};
    std::size_t at = 0;
    for (const PayoutGroup& group : payout_groups) {
        for (const int number : group.numbers) {
            numbers.at(at++) = number;
        }
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}();
static_assert(square_numbers.size() + cheval_numbers.size() + six_line_numbers.size() ==
              covered_numbers.size());

// The group that `hit` pays from, or none (a losing or an unpaid hit).
constexpr const PayoutGroup* payout_group(Hit hit) {
    for (const PayoutGroup& group : payout_groups) {
        if (group.hit == hit) {
            return &group;
        }
    }
    return nullptr;
}

// The numbers of the single-zero wheel: 0 to 36.
inline constexpr int wheel_numbers = 37;

constexpr Hit hit_for_number(int number) {
    for (const PayoutGroup& group : payout_groups) {
        for (const int covered : group.numbers) {
            if (number == covered) {
                return group.hit;
            }
        }
    }
    return Hit::uncovered;
}

}  // namespace morandel
