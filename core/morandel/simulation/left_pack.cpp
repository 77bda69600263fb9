/*
 * Filters bytes against a limit without branching on their values: candidates are stored first,
 * and the write position then advances only by the number kept. The entry point chooses between a
 * path of sixteen bytes a step and a plain loop, which also handles the remainder of the wide
 * path.
 */
#include <morandel/simulation/left_pack.hpp>

#include <array>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define MORANDEL_HAS_SSSE3_PATH 1
#endif

namespace morandel {

namespace {

int keep_below_scalar(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t limit,
                      std::uint8_t* out) {
    int kept = 0;
    for (const std::uint8_t* byte = begin; byte != end; ++byte) {
        out[kept] = *byte;  // always written, kept only when below the limit
        kept += *byte < limit ? 1 : 0;
    }
    return kept;
}

#ifdef MORANDEL_HAS_SSSE3_PATH

// For each 8-bit mask, the byte shuffle that moves the marked bytes to the
// front, in order (0x80 clears the rest).
constexpr std::array<std::uint64_t, 256> front_shuffles = [] {
    std::array<std::uint64_t, 256> table{};
    for (int mask = 0; mask < 256; ++mask) {
        // Each slot starts as 0x80 and is replaced by the index of the next marked byte. Mask
        // 0b00000101 marks bytes 0 and 2 and gives 0x8080808080800200.
        std::uint64_t shuffle = 0x8080808080808080ULL;
        int slot = 0;
        for (int bit = 0; bit < 8; ++bit) {
            if ((mask >> bit & 1) != 0) {
                shuffle &= ~(0xffULL << (8 * slot));
                shuffle |= static_cast<std::uint64_t>(bit) << (8 * slot);
                ++slot;
            }
        }
        table[mask] = shuffle;
    }
    return table;
}();

// Sixteen bytes at a time: compare, take the mask, shuffle each half to the
// front, store, advance by the number kept. Values must be below 128.
__attribute__((target("ssse3,popcnt"))) int keep_below_ssse3(const std::uint8_t* begin,
                                                            const std::uint8_t* end,
                                                            std::uint8_t limit,
                                                            std::uint8_t* out) {
    const __m128i bound = _mm_set1_epi8(static_cast<char>(limit));
    // The table's indices run from 0 to 7 within a half, so the upper half needs 8 added to reach
    // bytes 8 to 15. A clearing 0x80 becomes 0x88, whose top bit is still set, so it still clears.
    const __m128i upper_half = _mm_set1_epi8(8);
    std::uint8_t* next = out;
    const std::uint8_t* byte = begin;
    // Each load reads sixteen bytes, so a shorter remainder must go to the scalar loop.
    for (; end - byte >= 16; byte += 16) {
        const __m128i values = _mm_loadu_si128(reinterpret_cast<const __m128i*>(byte));
        const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmplt_epi8(values, bound)));
        const unsigned low = mask & 0xffU;
        const unsigned high = mask >> 8;
        const __m128i low_shuffle = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&front_shuffles[low]));
        const __m128i high_shuffle = _mm_add_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(&front_shuffles[high])), upper_half);
        // Eight bytes are always stored, but next moves only past the kept ones. With low mask
        // 0b00000101 it moves by 2, and the next store overwrites the six cleared bytes.
        _mm_storel_epi64(reinterpret_cast<__m128i*>(next), _mm_shuffle_epi8(values, low_shuffle));
        next += __builtin_popcount(low);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(next), _mm_shuffle_epi8(values, high_shuffle));
        next += __builtin_popcount(high);
    }
    return static_cast<int>(next - out) + keep_below_scalar(byte, end, limit, next);
}

#endif

}  // namespace

int keep_below(const std::uint8_t* begin, const std::uint8_t* end, std::uint8_t limit,
               std::uint8_t* out) {
#ifdef MORANDEL_HAS_SSSE3_PATH
    // Asked once per process. The wide function is compiled for instructions that the rest of the
    // build need not assume, so it must not run before this check.
    static const bool ssse3 = __builtin_cpu_supports("ssse3") && __builtin_cpu_supports("popcnt");
    if (ssse3 && limit <= 128) {
        return keep_below_ssse3(begin, end, limit, out);
    }
#endif
    return keep_below_scalar(begin, end, limit, out);
}

}  // namespace morandel
