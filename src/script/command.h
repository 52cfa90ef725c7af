#pragma once

#include "script/line.h"
#include "script/names.h"
#include "time/wall_clock.h"

#include <optional>
#include <string>
#include <variant>
#include <vector>

// A script's command, read and checked as every reader reads it: a line either reads as one of
// these or is refused with the words below, whichever reader is given it. What a command needs
// of the run it is given to (the clock's present, the buttons held, where a control lies) each
// reader checks with the texts of errors.h.
namespace kb::script {

struct ClockCommand {
    TimeOfDay time;
};
struct ScreenCommand {
    int width = 0;
    int height = 0;
};
struct WaitCommand {
    long long ms = 0;
};
struct KeyCommand {
    enum class Action { Down, Up, Repeat };
    Action action = Action::Down;
    int code = 0; // a virtual-key code, 1 to 254
    std::string name;
};
struct AutoRepeatCommand {
    // None: off.
    struct Timing {
        int delay = 0;
        int every = 0;
    };
    std::optional<Timing> timing;
};
// A point in a control's coordinates, at the device's own size.
struct Place {
    long long x = 0;
    long long y = 0;
};
struct MouseCommand {
    enum class Action { Down, Up, Move };
    Action action = Action::Down;
    std::string control;                    // as the script names it
    std::string_view hotspot;               // as the device names it
    MouseButton button = MouseButton::Left; // of a press or a release
    std::optional<Place> point;             // given for every move
    std::vector<MouseButton> held;          // of a move
    // The words of the point as they stand, for what is said of it.
    std::string xText, yText;
};
struct SelectCommand {
    SoundEntry entry = SoundEntry::NoSound;
    std::string text;
};
struct PlayCommand {};
struct MenuCommand {
    MenuItem item = MenuItem::About;
};
struct PrintCommand {
    std::string what;
};
struct TraceCommand {
    bool on = false;
};
struct ShotCommand {
    std::string file;
};
struct ZoomCommand {
    // In hundredths: 50 to 400.
    long long hundredths = 100;
    double Factor() const { return static_cast<double>(hundredths) / 100.0; }
};

using Command = std::variant<ClockCommand, ScreenCommand, WaitCommand, KeyCommand,
                             AutoRepeatCommand, MouseCommand, SelectCommand, PlayCommand,
                             MenuCommand, PrintCommand, TraceCommand, ShotCommand, ZoomCommand>;

// The command a line reads as, or why it is refused.
std::variant<Command, std::string> Parse(const Line& line);

// Where a point lies on the screen once the control's corner is at `origin` and the device is
// shown `scale` times its size: none when it stays within the screen's coordinates, else why not.
std::optional<std::string> PointOffScreen(const MouseCommand& mouse, Place origin, double scale);

} // namespace kb::script
