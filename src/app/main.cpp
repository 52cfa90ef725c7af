// The desktop program: the device on screen, in real time, with real sound.
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/system_wall_clock.h"
#include "sound/deferred_sound_library.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(kb::kTitle));
    QApplication::setDesktopFileName(QStringLiteral("kernobrevo"));

    // SDL2_mixer comes in only when the player opens the sound.
    kb::DeferredSoundLibrary sound(
        (QCoreApplication::applicationDirPath() + QStringLiteral("/kernobrevo-sdl-sound.so"))
            .toStdString());
    kb::SystemWallClock wallClock;
    kb::Program program(sound, wallClock, kb::DesktopServices::Real());
    for (const QString& error : program.Pictures().errors())
        std::fprintf(stderr, "kernobrevo: picture %s\n", qPrintable(error));

    kb::TForm1& form1 = program.Form1();
    kb::RealtimeDriver driver(program.Timers(), [&form1] { form1.Settle(); });
    form1.beforeHandler = [&driver] { driver.Sync(); };
    form1.afterHandler = [&driver] { driver.Rearm(); };
    form1.onClosed = [] { QCoreApplication::quit(); };
    // The message loop shows the main window and activates it; its first activation brings the
    // launcher to the front.
    form1.show();
    form1.activateWindow();
    driver.Rearm();
    return app.exec();
}
