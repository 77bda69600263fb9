// Consecutive highs solved in step, each in its slot of a vector of
// doubles: every slot does the operations of its high alone, in the same
// order, so that its answers are the same to the last bit however many
// slots there are, while the work of following a state (its moves, its
// shares, the branches) is done once for all of them and the sums of the
// slots run side by side. A plain double is one slot; GCC and Clang give
// vectors of 2, 4 and 8 (the widths of SSE2, AVX2 and AVX-512), which the
// solve uses where the machine runs them (high_solve.cpp).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define MORANDEL_VECTOR_SLOTS 1
// Around code that passes slots by value: the wider vectors are passed
// only within functions compiled for the instruction sets that hold them
// (high_solve.cpp), where the calling convention that GCC warns of does
// not arise.
#define MORANDEL_SLOTS_BY_VALUE_BEGIN \
    _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wpsabi\"")
#define MORANDEL_SLOTS_BY_VALUE_END _Pragma("GCC diagnostic pop")
#else
#define MORANDEL_SLOTS_BY_VALUE_BEGIN
#define MORANDEL_SLOTS_BY_VALUE_END
#endif

MORANDEL_SLOTS_BY_VALUE_BEGIN

namespace morandel::odds {

// The most slots any width has: the entry table holds that many beyond its
// last high for the slots that look past it.
inline constexpr int most_slots = 8;

#ifdef MORANDEL_VECTOR_SLOTS
// Held in memory as doubles (slots_from, store_slots): code compiled
// without the instruction set that has a vector aligns it less than that
// code expects.
using Slots2 = double __attribute__((vector_size(2 * sizeof(double))));
using Slots4 = double __attribute__((vector_size(4 * sizeof(double))));
using Slots8 = double __attribute__((vector_size(8 * sizeof(double))));
#endif

// The most highs in a block that this machine's vectors hold: 8, 4, 2, or
// 1 where the compiler gives none.
int machine_block_highs();

#ifdef MORANDEL_VECTOR_SLOTS
// `work(std::type_identity<Slots>{})` compiled for the instruction set
// that holds the slots, all of the work within (so that no function that
// other code shares is compiled for it); called only where the machine
// runs it.
template <class Work>
[[gnu::target("avx2"), gnu::flatten]] auto in_avx2(const Work& work) {
    return work(std::type_identity<Slots4>{});
}
template <class Work>
[[gnu::target("avx512f"), gnu::flatten]] auto in_avx512(const Work& work) {
    return work(std::type_identity<Slots8>{});
}
#endif

// `work(std::type_identity<Slots>{})` with slots of `slots` (a number
// that machine_block_highs allows).
template <class Work>
auto in_slots(int slots, const Work& work) {
#ifdef MORANDEL_VECTOR_SLOTS
    switch (slots) {
    case 8:
        return in_avx512(work);
    case 4:
        return in_avx2(work);
    case 2:
        return work(std::type_identity<Slots2>{});
    default:
        break;
    }
#else
    static_cast<void>(slots);
#endif
    return work(std::type_identity<double>{});
}

template <class Slots>
inline constexpr int slot_count = static_cast<int>(sizeof(Slots) / sizeof(double));
static_assert(slot_count<double> == 1);

template <class Slots>
double slot_value(const Slots& slots, int index) {
    if constexpr (slot_count<Slots> == 1) {
        static_cast<void>(index);
        return slots;
    } else {
        return slots[index];
    }
}

template <class Slots>
void set_slot(Slots& slots, int index, double value) {
    if constexpr (slot_count<Slots> == 1) {
        static_cast<void>(index);
        slots = value;
    } else {
        slots[index] = value;
    }
}

template <class Slots>
Slots in_every_slot(double value) {
    return Slots{} + value;
}

// The slots from `values[0]` on.
template <class Slots>
Slots slots_from(const double* values) {
    Slots slots;
    std::memcpy(&slots, values, sizeof slots);
    return slots;
}

template <class Slots>
void store_slots(double* values, const Slots& slots) {
    std::memcpy(values, &slots, sizeof slots);
}

template <class Slots>
bool any_slot_nonzero(const Slots& slots) {
    bool any = false;
    for (int index = 0; index < slot_count<Slots>; ++index) {
        any = any || slot_value(slots, index) != 0;
    }
    return any;
}

// By slot, whether it takes part.
template <class Slots>
using SlotFlags = std::array<bool, static_cast<std::size_t>(slot_count<Slots>)>;

// `slots` where `flags` hold, 0 in the others.
template <class Slots>
Slots slots_where(const SlotFlags<Slots>& flags, Slots slots) {
    for (int index = 0; index < slot_count<Slots>; ++index) {
        if (!flags[static_cast<std::size_t>(index)]) {
            set_slot(slots, index, 0.0);
        }
    }
    return slots;
}

}  // namespace morandel::odds

MORANDEL_SLOTS_BY_VALUE_END
