#pragma once

#include "time/wall_clock.h"

#include <optional>
#include <string>
#include <vector>

// How a line of a simulator script reads, for the native simulator and for the device's script
// driver under node alike. No toolkit.
namespace kb::script {

// Only blanks part words: any other white space inside a line belongs to the word it is in, in
// every command alike, as it does in the texts that `select` and `shot` take whole.
std::vector<std::string> Words(const std::string& line);
// What follows the command word and the blanks after it, as it stands.
std::string Rest(const std::string& line);
// A whole decimal number in [low, high]; anything else, or a number outside, is none.
std::optional<long long> Number(const std::string& text, long long low, long long high);
// HH:MM:SS.mmm, digits only.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text);

} // namespace kb::script
