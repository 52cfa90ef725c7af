#pragma once

#include "device/game_keys.h"

namespace kb {

// The desktop's own key repeat, for the program's repeats to keep: the X server's keyboard
// controls (`xset r rate`) on X, the compositor's repeat information on Wayland, and elsewhere
// the toolkit's rate after the usual delay of half a second.
GameKeys::Repeat DesktopRepeat();

} // namespace kb
