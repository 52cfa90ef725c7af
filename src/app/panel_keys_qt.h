#pragma once

#include "device/panel_keys.h"

#include <optional>

class QKeyEvent;

namespace kb {

// What a key of the toolkit's means beyond the game's keys: a front-panel button, or the key
// that opens the pop-up menu (see device/panel_keys.h).
struct PanelKeyMeaning {
    std::optional<PanelButton> button;
    bool opensMenu = false;
};
PanelKeyMeaning PanelKeyMeaningOf(const QKeyEvent& event);

} // namespace kb
