#pragma once

#include <cstdint>

namespace kb {

// Every random choice re-seeds from the UTC time of day and draws once: a value in 0..n-1.
// Two draws at the same reading give the same value.
std::uint32_t ClockSeededDraw(std::int64_t utcMillisOfDay, std::uint32_t n);

} // namespace kb
