/*
 * Turns a clock reading into a value below n: one generator step, then the high half of a 64-bit
 * product.
 */
#include "game/clock_seeded_draw.h"

namespace kb {

std::uint32_t ClockSeededDraw(std::int64_t utcMillisOfDay, std::uint32_t n) {
    std::uint32_t seed = static_cast<std::uint32_t>(utcMillisOfDay);
    seed = seed * 134775813u + 1u;
    return static_cast<std::uint32_t>((static_cast<std::uint64_t>(seed) * n) >> 32);
}

} // namespace kb
