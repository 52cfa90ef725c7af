#pragma once

#include <QSize>
#include <QString>

#include <functional>

namespace kb {

// What the program asks of the desktop it runs on. The desktop program passes the real ones;
// the scripted simulator prints each request instead.
struct DesktopServices {
    // The primary screen's size in pixels.
    std::function<QSize()> screenSize;
    // The shell's "open" of a document, program or link; relative paths against the current
    // folder. The outcome is not reported.
    std::function<void(const QString& target)> shellOpen;
    std::function<void()> beep;
    // A modal error message with one OK button; returns when it is dismissed.
    std::function<void(const QString& text)> errorMessage;
    // A line for whoever started the program, on its standard error.
    std::function<void(const QString& text)> notice;
    // Ends the message loop without closing the main window.
    std::function<void()> terminate;

    static DesktopServices Real();
};

} // namespace kb
