#pragma once

class QWidget;

namespace kb {

// Until PLAY the device's window exists on X, mapped off the screen, but the desktop must not
// offer it: no keyboard for it (the input hint off, no WM_TAKE_FOCUS), so no Alt+Tab,
// _NET_ACTIVE_WINDOW or click can give it one, and no entry in a taskbar, a pager or a switcher.
// Called once its native window is made and before it is first mapped. Does nothing elsewhere
// than on X.
void KeepOutOfReach(QWidget& window);
// PLAY: the window is offered as any other again, mapped or not.
void BringWithinReach(QWidget& window);

} // namespace kb
