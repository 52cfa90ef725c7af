#pragma once

#include "device/hotspots.h"

#include <QWidget>

namespace kb {

// An invisible area of the main window that takes the mouse input over it, with its own hint
// and cursor; presses here never reach the device picture beneath.
class Hotspot final : public QWidget {
    Q_OBJECT
public:
    Hotspot(const HotspotSpec& spec, QWidget* parent);
    const HotspotSpec& Spec() const { return spec_; }

signals:
    // `at` in the hotspot's coordinates, `globalAt` on the screen; `held` includes the button.
    void pressed(Qt::MouseButton button, QPoint at, QPoint globalAt, Qt::MouseButtons held);
    void released(Qt::MouseButton button, QPoint globalAt, Qt::MouseButtons held);
    void moved(Qt::MouseButtons buttons, QPoint globalAt);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const HotspotSpec& spec_;
};

} // namespace kb
