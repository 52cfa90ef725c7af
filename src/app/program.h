#pragma once

#include "app/about_form.h"
#include "app/asset_pictures.h"
#include "app/desktop_services.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "app/title.h"

#include <memory>
#include <string>

namespace kb {

// The three windows of a run, created in their order: the main window (which builds the
// device and opens the settings), the launcher (shown at once), the About box (hidden); and the
// timers they run on, which the real-time driver or the simulator moves through time. The About
// box is hidden until the menu opens it, so it is built then, at its first use, and the start
// does not pay for it.
class Program {
public:
    // The pictures may have been decoded beforehand (the desktop program decodes them while the
    // application object is being made); by default they are decoded here. The desktop program
    // has the main window shown, off the screen until PLAY, before the launcher (see
    // TForm1::ShowUntilPlay); otherwise whoever runs the program shows it.
    enum class DeviceWindow { ShownByCaller, ShownBeforeLauncher };
    Program(SoundLibrary& soundLibrary, WallClock& wallClock, DesktopServices desktop,
            AssetPictures pictures = AssetPictures(),
            DeviceWindow deviceWindow = DeviceWindow::ShownByCaller);
    ~Program();

    Scheduler& Timers() { return timers_; }
    TForm1& Form1() { return *form1_; }
    TSplashForm& SplashForm() { return *splashForm_; }
    // Built at the first call.
    TAboutForm& AboutForm();
    bool AboutFormBuilt() const { return aboutForm_ != nullptr; }
    const AssetPictures& Pictures() const { return pictures_; }

private:
    Scheduler timers_;
    AssetPictures pictures_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TSplashForm> splashForm_;
    std::unique_ptr<TAboutForm> aboutForm_;
};

// The stored outline of the main window, if it reads as one.
std::optional<std::vector<Rect>> LoadOutline();

// The sound module (SDL2 behind the seven calls), which lies beside the program.
std::string SoundModulePath();

} // namespace kb
