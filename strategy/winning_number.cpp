#include "winning_number.hpp"

#include <pyapi/call.hpp>

namespace morandel {

Hit hit_of_winning_number(pyapi::handle number, const ModuleState& state) {
    if (PyLong_CheckExact(number.ptr())) {
        int overflow = 0;
        const long value = PyLong_AsLongAndOverflow(number.ptr(), &overflow);
        pyapi::throw_if_error();
        if (overflow == 0) {
            return value >= 0 && value <= 36 ? hit_for_number(static_cast<int>(value))
                                             : Hit::uncovered;
        }
    }
    if (!pyapi::contains(state.winning_numbers, number)) {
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
    return Hit::covered_unpaid;
}

}  // namespace morandel
