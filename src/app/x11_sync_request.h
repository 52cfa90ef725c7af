#pragma once

class QWidget;

namespace kb {

// On X, takes the window out of the window manager's resize handshake (_NET_WM_SYNC_REQUEST),
// which the toolkit offers for every window. The device never changes size, so the handshake
// brings it nothing; and a compositing window manager (mutter) that asks for it as the window
// comes on screen, while the toolkit answers only at its next paint, keeps showing the window
// empty until then: after PLAY, with nothing changing, for good. Creates the native window if
// it has none yet; does nothing elsewhere than on X.
void LeaveOutSyncRequests(QWidget& window);

} // namespace kb
