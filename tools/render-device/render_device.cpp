// Draws the device with every segment of its screen lit, the PM mark too, as a picture for the
// documentation: render-device FILE.png
#include "app/main_window.h"
#include "app/program.h"
#include "sound/deferred_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render-device FILE.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // leaves the user's settings alone
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    kb::DeferredSoundLibrary noSound("");
    kb::VirtualWallClock clock;
    kb::Program program(noSound, clock, {});
    kb::TForm1& form1 = program.Form1();
    for (const kb::Segment& s : form1.Core().Segments.InStackingOrder()) {
        // The digit holders are never shown: they only lend their pictures to the places.
        const bool holder = s.Name().starts_with("Im_Num") && !s.Name().starts_with("Im_NumPos");
        if (!holder) const_cast<kb::Segment&>(s).Show();
    }
    form1.Settle();
    return form1.Shot().save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
