#pragma once

#include "screen/hotspots.h"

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
    void pressed(Qt::MouseButton button, QPoint at);
    void released(Qt::MouseButton button, QPoint at);
    void moved(Qt::MouseButtons buttons, QPoint at);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    const HotspotSpec& spec_;
};

} // namespace kb
