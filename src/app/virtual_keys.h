#pragma once

#include "game/key_codes.h"

#include <optional>

namespace kb {

// The one table between the toolkit's keys and the device's virtual-key codes: the game's three
// keys, the menu's shortcuts, and the letters and digits, whose codes are the same in both.
// The main window reads keys through it and the simulator types keys through it.
std::optional<int> VirtualKeyOfQtKey(int qtKey);
std::optional<int> QtKeyOfVirtualKey(int virtualKey);

} // namespace kb
