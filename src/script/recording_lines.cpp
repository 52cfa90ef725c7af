/*
 * Puts together the lines of a recording, each from its arguments alone, with no state kept
 * between calls. The command lines are a command word and its arguments parted by single blanks,
 * returned without a line end, which is the caller's to add. Keys, buttons and the like are turned
 * into words by the name functions.
 */
#include "script/recording_lines.h"

#include <cstdio>

namespace kb::script::lines {

std::array<std::string, 2> Heading(int hiScoreA, int hiScoreB) {
    return {"# Kerno (Brevo), a game recorded as it was played: kernobrevo-sim < FILE replays it,",
            "# kernobrevo --replay FILE shows it. Best scores stored at the start: HiScoreA=" +
                std::to_string(hiScoreA) + " HiScoreB=" + std::to_string(hiScoreB)};
}

std::string Wait(long long ms) {
    return "wait " + std::to_string(ms);
}

std::string Clock(const TimeOfDay& t) {
    char text[16];
    // Zeros pad the fields to the twelve characters ParseTimeOfDay insists on: 9, 5, 3 and 7 give
    // 09:05:03.007.
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second,
                  t.millisecond);
    return std::string("clock ") + text;
}

std::string AutoRepeat(std::optional<std::pair<int, int>> delayAndEvery) {
    if (!delayAndEvery) return "autorepeat off";
    return "autorepeat " + std::to_string(delayAndEvery->first) + " " +
           std::to_string(delayAndEvery->second);
}

std::string KeyDown(int code) {
    return "key down " + NameOfKey(code);
}

std::string KeyUp(int code) {
    return "key up " + NameOfKey(code);
}

std::string KeyRepeat(int code) {
    return "key repeat " + NameOfKey(code);
}

std::string MouseDown(std::string_view hotspot, MouseButton button, int x, int y) {
    // The hotspot's name is translated here, while MouseUp expects a name already translated.
    return "mouse down " + std::string(ScriptNameOfControl(hotspot)) + " " +
           std::string(NameOfMouseButton(button)) + " " + std::to_string(x) + " " +
           std::to_string(y);
}

std::string MouseUp(std::string_view controlScriptName, MouseButton button) {
    return "mouse up " + std::string(controlScriptName) + " " +
           std::string(NameOfMouseButton(button));
}

std::string Select(SoundEntry entry) {
    return "select " + std::string(NameOfSoundEntry(entry));
}

std::string Play() {
    return "play";
}

std::string Menu(MenuItem item) {
    return "menu " + std::string(NameOfMenuItem(item));
}

} // namespace kb::script::lines
