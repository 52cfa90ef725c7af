/*
 * Builds the refusal texts from fixed words and the script's own, which go in unchanged and
 * unquoted; the conditions they speak of are tested by the callers.
 */
#include "script/errors.h"

namespace kb::script::refusal {

// The limit is written out in the text, so a change of kMaxClock has to be made here too.
std::string WaitPastClock() {
    return "wait would carry the clock past 10^15 ms";
}

std::string ButtonHeldAlready(const std::string& button) {
    return "the " + button + " button is held already";
}

std::string PointOffScreen(const std::string& x, const std::string& y) {
    return "the point " + x + " " + y + " lies outside the screen's coordinates";
}

std::string NoSuchPrint(const std::string& what) {
    return "nothing to print called " + what;
}

std::string NoSoundEntry(const std::string& text) {
    return "no entry " + text + " in the sound list";
}

std::string UnknownCommand(const std::string& words) {
    return "unknown command " + words;
}

std::string CannotWrite(const std::string& file) {
    return "cannot write " + file;
}

std::string ShotNotPng(const std::string& file) {
    return "shot writes only a file whose name ends in .png, not " + file;
}

std::string ShotWouldReplace(const std::string& file) {
    return "shot replaces only a PNG picture, and " + file + " is none";
}

} // namespace kb::script::refusal
