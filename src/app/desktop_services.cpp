/*
 * Fills the table of desktop requests with Qt calls; the lambdas capture nothing, so the returned
 * copy depends on no object made here.
 */
#include "app/desktop_services.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QUrl>

#include <cstdio>

namespace kb {

DesktopServices DesktopServices::Real() {
    DesktopServices d;
    d.screenSize = [] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize(1024, 768);
    };
    // The colon alone decides: mailto:x is taken as a link, readme.txt as a file, its path made
    // absolute against the folder current at the call.
    d.shellOpen = [](const QString& target) {
        // Links open as they are; anything else is a file beside the program.
        const QUrl url = target.contains(QLatin1Char(':'))
                             ? QUrl(target)
                             : QUrl::fromLocalFile(QDir::current().absoluteFilePath(target));
        QDesktopServices::openUrl(url);
    };
    d.beep = [] { QApplication::beep(); };
    d.errorMessage = [](const QString& text) {
        QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), text,
                        QMessageBox::Ok);
        box.exec();
    };
    d.notice = [](const QString& text) {
        std::fprintf(stderr, "kernobrevo: %s\n", qPrintable(text));
    };
    // Makes a running exec() return 0; with no loop running there is nothing to end.
    d.terminate = [] { QCoreApplication::exit(0); };
    return d;
}

} // namespace kb
