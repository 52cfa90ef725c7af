#pragma once

#include "time/wall_clock.h"

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

// How a line of a simulator script reads, for the native simulator and for the device's script
// driver under node alike. No toolkit.
namespace kb::script {

// Only blanks part words: any other white space inside a line belongs to the word it is in, in
// every command alike, as it does in the texts that `select` and `shot` take whole.
std::vector<std::string> Words(const std::string& line);
// What follows the command word and the blanks after it, as it stands.
std::string Rest(const std::string& line);
// The longest `wait`, and the latest the timers' clock may reach, in ms.
inline constexpr long long kMaxWait = 1'000'000'000'000LL;      // 10^12 ms
inline constexpr long long kMaxClock = 1'000'000'000'000'000LL; // 10^15 ms

// The code of a key a script names: ctrl, left, right, esc, f1 ... f4, or a virtual-key code
// from 1 to 254; none for anything else.
std::optional<int> KeyCodeOf(const std::string& name);
// A whole decimal number in [low, high]; anything else, or a number outside, is none.
std::optional<long long> Number(const std::string& text, long long low, long long high);
// HH:MM:SS.mmm, digits only.
std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text);

// A point on the screen, or in a control's coordinates.
struct Place {
    long long x = 0;
    long long y = 0;
};

// `mouse down|up CONTROL [BUTTON [X Y]]` or `mouse move CONTROL X Y [BUTTON...]`, read.
struct MouseLine {
    enum class Action { Down, Up, Move };
    Action action = Action::Down;
    std::string control;
    std::string button = "left";   // of a press or a release
    std::optional<Place> point;    // in the control's coordinates; given for every move
    std::vector<std::string> held; // of a move: the buttons named, each left, right or middle
};

// Where on the screen a control's (0, 0) lies now; none for a name of no control.
using ControlPlace = std::function<std::optional<Place>(const std::string& name)>;

// The mouse line's words read, or the reason it is refused. A point must stay a coordinate of
// the screen where it lies, so that the toolkit's integer points hold it; on a device shown at
// `scale` times its size, a point lies that many times as far from the control's corner.
std::variant<MouseLine, std::string> ReadMouseLine(const std::vector<std::string>& words,
                                                   const ControlPlace& placeOf,
                                                   long long scale = 1);

} // namespace kb::script
