// The desktop program: the device on screen, in real time, with real sound.
#include "app/exit_deadline.h"
#include "app/program.h"
#include "app/realtime_driver.h"
#include "app/start_up.h"
#include "app/system_wall_clock.h"
#include "sound/deferred_sound_library.h"

#include <QApplication>
#include <QThread>

#include <cstdio>
#include <future>

int main(int argc, char** argv) {
    // Start-up work is done beside the application object's making, which mostly waits for the
    // display: the fonts are readied (see FontWarmUp) and the pictures decoded, which makes no Qt
    // object (that would have to wait for the application).
    // The toolkit takes the first thread that asks for its thread data as the main thread: this
    // one asks before any helper starts.
    QThread::currentThread();
    kb::FontWarmUp fonts;
    std::future<kb::AssetPictures> pictures =
        std::async(std::launch::async, [] { return kb::AssetPictures(); });
    QApplication app(argc, argv);
    fonts.ApplicationMade();
    QApplication::setApplicationName(QString::fromLatin1(kb::kTitle));
    QApplication::setDesktopFileName(QStringLiteral("kernobrevo"));

    // SDL2 comes in only when the player opens the sound.
    kb::DeferredSoundLibrary sound(kb::SoundModulePath());
    kb::SystemWallClock wallClock;
    kb::Program program(sound, wallClock, kb::DesktopServices::Real(), pictures.get(),
                        kb::Program::DeviceWindow::ShownBeforeLauncher);
    fonts.Join();
    for (const QString& error : program.Pictures().errors())
        std::fprintf(stderr, "kernobrevo: picture %s\n", qPrintable(error));

    kb::TForm1& form1 = program.Form1();
    kb::RealtimeDriver driver(program.Timers(), [&form1] { form1.Settle(); });
    form1.beforeHandler = [&driver] { driver.Sync(); };
    form1.afterHandler = [&driver] { driver.Rearm(); };
    form1.onClosed = [] { QCoreApplication::quit(); };
    driver.Rearm();
    const int status = app.exec();
    kb::EndWithin(std::chrono::seconds(3), status);
    return status;
}
