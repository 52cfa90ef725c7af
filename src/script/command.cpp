/*
 * Turns one script line into a typed command, or into the text that says why it is refused. Parse
 * looks up the first word in a fixed table and hands the whole line to that command's reader,
 * which makes sure the words it needs are there before it reads them. The readers keep no state
 * and carry nothing out. PointOffScreen is a later, second check of a mouse point, for when the
 * control's corner and the scale are known.
 */
#include "script/command.h"

#include "script/errors.h"
#include "script/numbers.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <map>

namespace kb::script {
namespace {

using Parsed = std::variant<Command, std::string>;
// Bounds both autorepeat times so that their casts to int lose nothing.
constexpr long long kLongestRepeat = std::numeric_limits<int>::max();
// The zoom's factors, in hundredths.
constexpr long long kSmallestZoom = 50;
constexpr long long kLargestZoom = 400;

Parsed Clock(const Line& line) {
    if (line.args() != 1) return "clock takes HH:MM:SS.mmm";
    const auto t = ParseTimeOfDay(line.words[1]);
    if (!t) return "not a time of day: " + line.words[1];
    return ClockCommand{*t};
}

Parsed Screen(const Line& line) {
    // The count is tested within each expression, so a missing word is never indexed, and a wrong
    // count gets the same refusal as a bad number.
    const auto w = line.args() == 2 ? Number(line.words[1], 1, 100000) : std::nullopt;
    const auto h = line.args() == 2 ? Number(line.words[2], 1, 100000) : std::nullopt;
    if (!w || !h) return "screen takes a width and a height in pixels, 1 to 100000";
    return ScreenCommand{static_cast<int>(*w), static_cast<int>(*h)};
}

Parsed Wait(const Line& line) {
    const auto ms = line.args() == 1 ? Number(line.words[1], 0, kMaxWait) : std::nullopt;
    if (!ms) return "wait takes a number of milliseconds from 0 to 10^12";
    return WaitCommand{*ms};
}

Parsed Print(const Line& line) {
    if (line.args() != 1)
        return "print takes one of state, lit, buttons, readout, timers, settings, window";
    if (!IsPrintable(line.words[1])) return refusal::NoSuchPrint(line.words[1]);
    return PrintCommand{line.words[1]};
}

Parsed Trace(const Line& line) {
    if (line.args() != 1 || (line.words[1] != "on" && line.words[1] != "off"))
        return "trace takes on or off";
    return TraceCommand{line.words[1] == "on"};
}

// The name is the rest of the line, not one word, so it may hold blanks: `shot my game.png` writes
// to "my game.png". The ending is compared with its case, so ".PNG" is refused.
Parsed Shot(const Line& line) {
    if (line.rest.empty()) return "shot takes a file name";
    // A script writes pictures and nothing else.
    if (!line.rest.ends_with(".png")) return refusal::ShotNotPng(line.rest);
    return ShotCommand{line.rest};
}

Parsed Zoom(const Line& line) {
    // The factor stays a whole number of hundredths, so the limits compare exactly: "1.5" is 150,
    // while "0.49" and "4.01" are refused.
    const auto factor =
        line.args() == 1 ? Hundredths(line.words[1], kSmallestZoom, kLargestZoom) : std::nullopt;
    if (!factor) return "zoom takes a factor from 0.5 to 4";
    return ZoomCommand{*factor};
}

// Takes the rest of the line because an entry's text can hold blanks, as "Windows MM" does.
Parsed Select(const Line& line) {
    if (line.rest.empty()) return "select takes the text of an entry";
    const auto entry = SoundEntryNamed(line.rest);
    if (!entry) return refusal::NoSoundEntry(line.rest);
    return SelectCommand{*entry, line.rest};
}

Parsed Play(const Line& line) {
    if (line.args() != 0) return "play takes nothing";
    return PlayCommand{};
}

Parsed Menu(const Line& line) {
    if (line.args() != 1) return "menu takes an item";
    const auto item = MenuItemNamed(line.words[1]);
    if (!item) return "no menu item " + line.words[1];
    return MenuCommand{*item};
}

Parsed Key(const Line& line) {
    const std::vector<std::string>& w = line.words;
    // The size counts the command word too, so 3 means an action and a key.
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "repeat"))
        return "key takes down, up or repeat and a key";
    const auto code = KeyCodeOf(w[2]);
    if (!code) return "no key " + w[2];
    using A = KeyCommand::Action;
    // The test above let through only three actions, so what is neither down nor up is repeat.
    return KeyCommand{w[1] == "down" ? A::Down : (w[1] == "up" ? A::Up : A::Repeat), *code, w[2]};
}

Parsed AutoRepeat(const Line& line) {
    const std::vector<std::string>& w = line.words;
    // Off is a command without a timing. `autorepeat 400 50` gives a delay of 400 and a period of
    // 50; zero is refused for either.
    if (w.size() == 2 && w[1] == "off") return AutoRepeatCommand{};
    const auto delay = w.size() == 3 ? Number(w[1], 1, kLongestRepeat) : std::nullopt;
    const auto every = w.size() == 3 ? Number(w[2], 1, kLongestRepeat) : std::nullopt;
    if (!delay || !every) return "autorepeat takes a delay and a period in ms, or off";
    return AutoRepeatCommand{
        AutoRepeatCommand::Timing{static_cast<int>(*delay), static_cast<int>(*every)}};
}

// The control is looked up before the action is examined, so a line wrong in both is refused for
// its control.
Parsed Mouse(const Line& line) {
    const std::vector<std::string>& w = line.words;
    if (w.size() < 3) return "mouse takes down, up or move and a control";
    MouseCommand mouse;
    mouse.control = w[2];
    const auto hotspot = ControlOfScriptName(w[2]);
    if (!hotspot) return "no control " + w[2];
    // This view refers to the constant table of controls, not to the line, so it stays valid after
    // the line is gone.
    mouse.hotspot = *hotspot;
    // Fills in the point and its words only when both numbers are in range; otherwise returns the
    // refusal and leaves the command's point unset.
    auto point = [&](const std::string& x, const std::string& y) -> std::optional<std::string> {
        const auto px = Number(x, -kMaxCoordinate, kMaxCoordinate);
        const auto py = Number(y, -kMaxCoordinate, kMaxCoordinate);
        if (!px || !py) return "not a point: " + x + " " + y;
        mouse.point = Place{*px, *py};
        mouse.xText = x;
        mouse.yText = y;
        return std::nullopt;
    };
    const std::string& action = w[1];
    if (action == "down" || action == "up") {
        // Three words name the control alone, four add a button, six add a point as well. Five
        // would be half a point, and a point cannot be given without a button before it.
        if (w.size() != 3 && w.size() != 4 && w.size() != 6)
            return "mouse " + action + " takes a control, a button and a point";
        mouse.action = action == "down" ? MouseCommand::Action::Down : MouseCommand::Action::Up;
        if (w.size() >= 4) {
            const auto button = MouseButtonNamed(w[3]);
            if (!button) return "no mouse button " + w[3];
            mouse.button = *button;
        }
        if (w.size() == 6)
            if (auto bad = point(w[4], w[5])) return *bad;
        return mouse;
    }
    if (action == "move") {
        if (w.size() < 5) return "mouse move takes a control and a point";
        mouse.action = MouseCommand::Action::Move;
        if (auto bad = point(w[3], w[4])) return *bad;
        // Any words after the point are buttons held during the move: `mouse move base 10 20 left
        // right` holds two. None is fine, and a repeated button is kept twice.
        for (std::size_t i = 5; i < w.size(); ++i) {
            const auto button = MouseButtonNamed(w[i]);
            if (!button) return "no mouse button " + w[i];
            mouse.held.push_back(*button);
        }
        return mouse;
    }
    return "mouse takes down, up or move";
}

} // namespace

std::variant<Command, std::string> Parse(const Line& line) {
    using Reader = Parsed (*)(const Line&);
    static const std::map<std::string, Reader, std::less<>> kCommands = {
        {"clock", Clock},   {"screen", Screen}, {"wait", Wait},
        {"print", Print},   {"trace", Trace},   {"shot", Shot},
        {"mouse", Mouse},   {"key", Key},       {"autorepeat", AutoRepeat},
        {"select", Select}, {"play", Play},     {"menu", Menu},
        {"zoom", Zoom}};
    // The line must have at least one word, which ReadLine ensures for the lines it returns.
    const auto command = kCommands.find(line.words[0]);
    if (command == kCommands.end()) return refusal::UnknownCommand(line.words[0]);
    return command->second(line);
}

// Mouse limits the point before scaling; this limits it after. An x of 300000000 passes at scale 2
// with the origin at 0, but at scale 4 it comes to 1200000000 and is refused. The origin is added
// unscaled, and the limit itself still passes.
std::optional<std::string> PointOffScreen(const MouseCommand& mouse, Place origin, double scale) {
    if (!mouse.point) return std::nullopt;
    const double x = static_cast<double>(origin.x) + static_cast<double>(mouse.point->x) * scale;
    const double y = static_cast<double>(origin.y) + static_cast<double>(mouse.point->y) * scale;
    const auto limit = static_cast<double>(kMaxCoordinate);
    if (std::fabs(x) > limit || std::fabs(y) > limit)
        return refusal::PointOffScreen(mouse.xText, mouse.yText);
    return std::nullopt;
}

} // namespace kb::script
