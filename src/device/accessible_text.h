#pragma once

#include "game/game_core.h"

#include <string>
#include <string_view>

namespace kb {

// What a screen reader says of the device, with no toolkit, so that every frontend says the
// same: the desktop's accessibility tree, the web page's live region.

// The name of a front-panel spot (a hotspot of Hotspots()) as its button is labelled on the
// device; empty for a name that is no spot.
std::string_view SpotName(std::string_view hotspot);

// What the readout shows, read from the digit places and the marks beside them as they stand:
// "Score 120" in a game and after it, "Best score 234" while a game button is held, "10:42 AM"
// between games, "Alarm 12:00 PM" while TIME is held, "Reset, 12:00 AM" in the reset state,
// "Game over, score 42" from a game's end until the clock comes back.
// A place the score blink has darkened still reads its digit: the blink says nothing new.
std::string ReadoutText(const GameCore& core);

// The device's keys, as its description says them: every key it reads, of the game, the front
// panel, the zoom and the menu.
std::string_view DeviceKeysText();

// Whether the readout shows what it will go on showing: not while the clock has just been
// started and its first tick, a millisecond away, is still to draw the time over the alarm
// time's digits. A reading that is not settled is not worth announcing.
bool ReadoutSettled(const GameCore& core);

} // namespace kb
