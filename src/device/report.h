#pragma once

#include "game/game_core.h"

#include <optional>
#include <string>
#include <string_view>

namespace kb {

// The simulator's `print` lines that read the game alone (state, lit, buttons, readout, timers),
// as every script driver prints them; none for another word.
std::optional<std::string> Report(const GameCore& core, std::string_view what);

} // namespace kb
