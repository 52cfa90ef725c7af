#include "app/panel_keys_qt.h"

#include "app/virtual_keys.h"

#include <QKeyEvent>

namespace kb {

PanelKeyMeaning PanelKeyMeaningOf(const QKeyEvent& event) {
    PanelKeyMeaning meaning;
    // The letters come through the one table; the menu key and F10 are not in it, so that the
    // simulator's keys by code keep meaning what they always meant.
    if (const auto code = VirtualKeyOfQtKey(event.key())) meaning.button = PanelButtonOfKey(*code);
    // Whatever else is held: CTRL is the hammer, held through much of a game, and a release
    // must reach its button whichever keys went down meanwhile.
    const int menuCode = event.key() == Qt::Key_Menu  ? vk::Apps
                         : event.key() == Qt::Key_F10 ? vk::F10
                                                      : -1;
    meaning.opensMenu = OpensMenu(menuCode, event.modifiers().testFlag(Qt::ShiftModifier));
    return meaning;
}

} // namespace kb
