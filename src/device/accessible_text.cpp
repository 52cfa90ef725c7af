#include "device/accessible_text.h"

#include <algorithm>
#include <array>
#include <utility>

namespace kb {
namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kSpotNames{{
    {"Sh_screen", "Screen"},
    {"Puls_Hit", "HIT"},
    {"Puls_GameA", "GAME A"},
    {"Puls_GameB", "GAME B"},
    {"Puls_Time", "TIME"},
    {"Sh_Movement", "Movement pad"},
    {"Sh_ACL", "ACL"},
    {"Sh_Alarm", "ALARM"},
}};

// The number the places from `first` to 4 show, blanks left out; 0 when none shows a digit.
int NumberFrom(const SegmentModel& segments, int first) {
    int value = 0;
    for (int p = first; p <= 4; ++p)
        if (const int d = segments.DigitAt(p); d >= 0) value = value * 10 + d;
    return value;
}

std::string TimeReading(const SegmentModel& segments) {
    const int tens = segments.DigitAt(1);
    const int hour = (tens > 0 ? tens * 10 : 0) + std::max(segments.DigitAt(2), 0);
    const int minute = NumberFrom(segments, 3);
    std::string text = std::to_string(hour) + ':';
    if (minute < 10) text += '0';
    text += std::to_string(minute);
    if (segments["Im_TimeAM"].Visible())
        text += " AM";
    else if (segments["Im_TimePM"].Visible())
        text += " PM";
    return text;
}

bool GameButtonHeld(const SegmentModel& segments) {
    // A held button's picture is hidden, so that the device picture beneath shows it pressed.
    return !segments["Puls_GameA"].Visible() || !segments["Puls_GameB"].Visible();
}

} // namespace

std::string_view SpotName(std::string_view hotspot) {
    for (const auto& [spot, name] : kSpotNames)
        if (spot == hotspot) return name;
    return {};
}

std::string ReadoutText(const GameCore& core) {
    const SegmentModel& segments = core.Segments;
    if (segments["Im_TimePP"].Visible()) {
        // The reset lights everything, the alarm's figure and both game marks too; the TIME
        // press that leaves it darkens the marks.
        if (core.GameMode == DeviceMode::AllLit && segments["Im_GameA"].Visible() &&
            segments["Im_GameB"].Visible())
            return "Reset, " + TimeReading(segments);
        if (segments["Im_Bimo1"].Visible()) return "Alarm " + TimeReading(segments);
        return TimeReading(segments);
    }
    // Between games a held game button shows that game's best score, unless the game it was
    // pressed in has just ended: then the game over, with its five-minute wait, still shows the
    // score. A player who cannot see the blink hears that the game has ended.
    const std::string number = std::to_string(NumberFrom(segments, 1));
    const bool over = !core.InGame && core.TimerOver2->Enabled();
    if (over) return "Game over, score " + number;
    const bool bestScore = !core.InGame && GameButtonHeld(segments);
    return (bestScore ? "Best score " : "Score ") + number;
}

std::string_view DeviceKeysText() {
    return "The left and right arrow keys move the dog, CTRL strikes with the hammer. A and B "
           "are GAME A and GAME B: hold one to hear its best score, release it to start the "
           "game. T is TIME: press it for the clock, hold it for the alarm time. R is ACL, the "
           "reset. Plus and minus change the size. The menu key or Shift+F10 opens the menu; "
           "F1 is About, F2 the readme, F3 what is new, F4 the manual. Esc ends the program.";
}

bool ReadoutSettled(const GameCore& core) {
    const Timer& clock = *core.TimerClock;
    return !(clock.Enabled() && clock.Interval() == 1);
}

} // namespace kb
