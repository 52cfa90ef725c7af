#pragma once

// What the benches that drive the real program's widgets share: time passing in the event loop,
// and clicks and keys sent as the toolkit delivers them.
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTimer>
#include <QWidget>

namespace kb::bench {

// The event loop runs for `ms`, timers and all.
inline void RunFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// A left click in the middle of `control`.
inline void Click(QWidget* control) {
    const QPointF at(control->width() / 2, control->height() / 2);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, at, control->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(control, &event);
    }
}

inline void Key(QWidget& to, QEvent::Type type, int key) {
    QKeyEvent event(type, key, Qt::NoModifier);
    QCoreApplication::sendEvent(&to, &event);
}

} // namespace kb::bench
