#pragma once

#include "app/asset_pictures.h"
#include "app/desktop_services.h"
#include "device/device.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kb {

class SettingsStore;
class TAboutForm;
class TForm1;
class TSplashForm;

// A run of the desktop program: the settings store, the device it is given to, and the three
// windows over the device, created in their order: the main window, the launcher (shown at once),
// the About box (hidden). The About box is hidden until the menu opens it, so it is built then,
// at its first use, and the start does not pay for it.
class Program {
public:
    // The pictures may have been decoded beforehand (the desktop program decodes them while the
    // application object is being made); by default they are decoded here. The desktop program
    // has the main window shown, off the screen until PLAY, before the launcher (see
    // TForm1::ShowUntilPlay); otherwise whoever runs the program shows it.
    enum class DeviceWindow { ShownByCaller, ShownBeforeLauncher };
    // The settings are the user's own unless `settingsFile` names an INI file to keep them in.
    Program(SoundLibrary& soundLibrary, WallClock& wallClock, DesktopServices desktop,
            AssetPictures pictures = AssetPictures(),
            DeviceWindow deviceWindow = DeviceWindow::ShownByCaller,
            const QString& settingsFile = QString());
    ~Program();

    kb::Device& Device() { return *device_; }
    const kb::Device& Device() const { return *device_; }
    // The timers, which the real-time driver or the simulator moves through time.
    Scheduler& Timers() { return device_->Clockwork(); }
    SettingsStore& Settings() { return *settings_; }
    TForm1& Form1() { return *form1_; }
    TSplashForm& SplashForm() { return *splashForm_; }
    // Built at the first call.
    TAboutForm& AboutForm();
    // Whether the About box is shown; it is not built to answer.
    bool AboutFormShown() const;
    bool AboutFormBuilt() const { return aboutForm_ != nullptr; }
    const AssetPictures& Pictures() const { return pictures_; }

private:
    AssetPictures pictures_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<kb::Device> device_;
    std::unique_ptr<TForm1> form1_;
    std::unique_ptr<TSplashForm> splashForm_;
    std::unique_ptr<TAboutForm> aboutForm_;
};

// The stored outline of the main window, if it reads as one.
std::optional<std::vector<Rect>> LoadOutline();

// The sound module (SDL2 behind the seven calls), which lies beside the program.
std::string SoundModulePath();

} // namespace kb
