// The desktop program: the device on screen, in real time, with real sound.
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/system_wall_clock.h"
#include "sound/deferred_sound_library.h"

#include <QApplication>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <future>
#include <thread>

int main(int argc, char** argv) {
    // What needs no window system is done beside the application object's making, which mostly
    // waits for the display: loading the font configuration (the launcher's texts need it, and
    // the toolkit then finds it loaded), and decoding the pictures. Neither makes a Qt object,
    // which would have to wait for the application.
    std::thread fontConfiguration([] { FcInit(); });
    std::future<kb::AssetPictures> pictures =
        std::async(std::launch::async, [] { return kb::AssetPictures(); });
    QApplication app(argc, argv);
    fontConfiguration.join();
    QApplication::setApplicationName(QString::fromLatin1(kb::kTitle));
    QApplication::setDesktopFileName(QStringLiteral("kernobrevo"));

    // SDL2_mixer comes in only when the player opens the sound.
    kb::DeferredSoundLibrary sound(kb::SoundModulePath());
    kb::SystemWallClock wallClock;
    kb::Program program(sound, wallClock, kb::DesktopServices::Real(), pictures.get());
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
