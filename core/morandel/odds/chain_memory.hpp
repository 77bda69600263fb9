// What the parts of the solver hold, from their counts: the build checks
// its holding against the bound by these, and the sizing (chain_sizing.cpp)
// bounds the chain's by the same, from the counts' upper bounds.
#pragma once

#include "compiled_moves.hpp"

#include <cstddef>
#include <cstdint>

namespace morandel::odds {

// Exploring: the slot table of every (level, deficit step) and the states.
inline std::size_t exploring_bytes(std::size_t slots, std::size_t states) {
    return slots * sizeof(std::int32_t) + states * sizeof(ProgressionState);
}

// Solving: the states in both forms and the entries.
inline std::size_t compiled_bytes(std::size_t states, std::size_t entries) {
    return states * (sizeof(ProgressionState) + sizeof(CompiledState)) +
           entries * sizeof(Expectations);
}

// Each lane's workspace: a chance per state and two bounds per level.
inline std::size_t lane_bytes(std::size_t states, std::size_t levels) {
    return states * sizeof(double) + 2 * (levels + 1) * sizeof(std::size_t);
}

}  // namespace morandel::odds
