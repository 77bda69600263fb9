/*
 * Classifies a drawn number by one of two routes. A plain int that fits a long is settled by the
 * compiled layout; any other object goes through the interpreter's membership tests on the
 * module's collections.
 */
#include "winning_number.hpp"

#include <pyapi/values.hpp>

#include <optional>

namespace morandel {

namespace {

// A plain int compares with the covered numbers as a C++ int does.
std::optional<Hit> hit_of_plain_int(pyapi::handle number) {
    long value = 0;
    if (!pyapi::is_exact_int(number) || !pyapi::fits_long(number, value)) {
        return std::nullopt;
    }
    // The range is tested before the narrowing to int, so -1 and 37 are uncovered and
    // hit_for_number sees 0 to 36 only.
    return value >= 0 && value <= 36 ? hit_for_number(static_cast<int>(value)) : Hit::uncovered;
}

}  // namespace

bool is_covered(pyapi::handle number, const ModuleState& state) {
    if (const std::optional<Hit> hit = hit_of_plain_int(number)) {
        return *hit != Hit::uncovered;
    }
    return pyapi::contains(state.covered_numbers, number);
}

Hit hit_of_drawn_number(pyapi::handle number, const ModuleState& state) {
    if (const std::optional<Hit> hit = hit_of_plain_int(number)) {
        return *hit;
    }
    if (!pyapi::contains(state.covered_numbers, number)) {
        return Hit::uncovered;
    }
    if (pyapi::contains(state.square_numbers, number)) {
        return Hit::square;
    }
    if (pyapi::contains(state.cheval_numbers, number)) {
        return Hit::cheval;
    }
    if (pyapi::contains(state.six_line_numbers, number)) {
        return Hit::six_line;
    }
    // Covered, yet in none of the three payout groups.
    return Hit::covered_unpaid;
}

}  // namespace morandel
