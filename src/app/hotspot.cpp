/*
 * Turns mouse events over a fixed rectangle into signals: the constructor places an unpainted
 * child widget from its spec, and each handler accepts its event, which keeps Qt from passing it
 * up to the parent.
 */
#include "app/hotspot.h"

#include <QMouseEvent>

namespace kb {

// The spec is kept by reference, so it must outlive the widget.
Hotspot::Hotspot(const HotspotSpec& spec, QWidget* parent) : QWidget(parent), spec_(spec) {
    setObjectName(QString::fromUtf8(spec.name.data(), static_cast<qsizetype>(spec.name.size())));
    setGeometry(spec.box.x, spec.box.y, spec.box.w, spec.box.h);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    if (!spec.hint.empty())
        setToolTip(QString::fromUtf8(spec.hint.data(), static_cast<qsizetype>(spec.hint.size())));
    switch (spec.cursor) {
    case HotspotSpec::Cursor::Help:
        setCursor(Qt::WhatsThisCursor);
        break;
    case HotspotSpec::Cursor::HandPoint:
        setCursor(Qt::PointingHandCursor);
        break;
    case HotspotSpec::Cursor::Default:
        break;
    }
}

void Hotspot::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(event->button(), event->position().toPoint(), event->globalPosition().toPoint(),
                 event->buttons());
}

// By now buttons() no longer holds the button that was let go.
void Hotspot::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(event->button(), event->globalPosition().toPoint(), event->buttons());
}

// Mouse tracking is left off, so moves come only while a button is held.
void Hotspot::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    emit moved(event->buttons(), event->globalPosition().toPoint());
}

} // namespace kb
