#pragma once

#include "script/names.h"
#include "time/wall_clock.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

// The lines a recording is written in, as the readers read them back (command.h).
namespace kb::script::lines {

// The heading: what the file is, and the best scores stored when it was made.
std::array<std::string, 2> Heading(int hiScoreA, int hiScoreB);
// What a script ends with: its replay prints the state it has come to.
inline constexpr std::array<const char*, 2> kClosing = {"print state", "print lit"};

std::string Wait(long long ms);
std::string Clock(const TimeOfDay& t);
std::string AutoRepeat(std::optional<std::pair<int, int>> delayAndEvery);
std::string KeyDown(int code);
std::string KeyUp(int code);
std::string KeyRepeat(int code);
std::string MouseDown(std::string_view hotspot, MouseButton button, int x, int y);
std::string MouseUp(std::string_view controlScriptName, MouseButton button);
std::string Select(SoundEntry entry);
std::string Play();
std::string Menu(MenuItem item);

} // namespace kb::script::lines
