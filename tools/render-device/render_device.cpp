// Draws pictures for the documentation: the device with every segment of its screen lit, the PM
// mark too (render-device FILE.png), or the launcher as it first shows
// (render-device --launcher FILE.png).
#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_form.h"
#include "sound/deferred_sound_library.h"
#include "time/virtual_wall_clock.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv) {
    const bool launcher = argc == 3 && std::string_view(argv[1]) == "--launcher";
    if (argc != 2 && !launcher) {
        std::fprintf(stderr, "usage: render-device [--launcher] FILE.png\n");
        return 2;
    }
    const QString file = QString::fromLocal8Bit(argv[argc - 1]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir config; // leaves the user's settings alone
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    kb::DeferredSoundLibrary noSound("");
    kb::VirtualWallClock clock;
    kb::Program program(noSound, clock, {});
    if (launcher) return program.SplashForm().grab().save(file, "PNG") ? 0 : 1;
    kb::TForm1& form1 = program.Form1();
    for (const kb::Segment& s : form1.Core().Segments.InStackingOrder())
        if (kb::SegmentModel::OnScreen(s.Name())) const_cast<kb::Segment&>(s).Show();
    form1.Settle();
    return form1.Shot().save(file, "PNG") ? 0 : 1;
}
