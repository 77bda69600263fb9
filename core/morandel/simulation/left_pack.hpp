// Gathers, in order, the bytes of a block that are below a limit: the
// accepted draws of a block of getrandbits(6) values.
#pragma once

#include <cstdint>

namespace morandel {

// Writes the bytes of [begin, end) below `limit` to `out`, in order, and
// returns how many. `out` needs room for (end - begin) + 16 bytes.
int keep_below(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t limit,
               std::uint8_t* out);

}  // namespace morandel
