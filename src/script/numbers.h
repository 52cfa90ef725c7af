#pragma once

#include "time/wall_clock.h"

#include <optional>
#include <string>

namespace kb::script {

// The longest `wait`, and the latest the timers' clock may reach, in ms.
inline constexpr long long kMaxWait = 1'000'000'000'000LL;      // 10^12 ms
inline constexpr long long kMaxClock = 1'000'000'000'000'000LL; // 10^15 ms
// Pointer positions stay far inside what the toolkit's integer coordinates hold.
inline constexpr long long kMaxCoordinate = 1'000'000'000LL;

// A whole decimal number in [low, high]; anything else, or a number outside, is none.
std::optional<long long> Number(const std::string& text, long long low, long long high);
// A decimal number with at most two places after the point, in hundredths, in [low, high]
// hundredths: "2", "1.5", "2.75".
std::optional<long long> Hundredths(const std::string& text, long long low, long long high);
// HH:MM:SS.mmm, digits only.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text);

} // namespace kb::script
