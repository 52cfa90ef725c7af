/*
 * Builds a run from the bottom up: pictures, settings, device, then the windows over it. The
 * windows are joined by callbacks, through which the launcher reaches the About box and the
 * device's picture arrives only when PLAY needs it.
 */
#include "app/program.h"

#include "app/about_form.h"
#include "app/main_window.h"
#include "app/outline.h"
#include "app/splash_form.h"
#include "settings/settings_store.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

namespace kb {

// A resource that cannot be opened ends like one that does not parse: no outline.
std::optional<std::vector<Rect>> LoadOutline() {
    QFile file(QStringLiteral(":/outline/main-window.outline"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return ParseOutline(std::as_bytes(std::span(bytes.constData(), bytes.size())));
}

std::string SoundModulePath() {
    return (QCoreApplication::applicationDirPath() + QStringLiteral("/kernobrevo-sdl-sound.so"))
        .toStdString();
}

// The device keeps to the order of the members: it is built from pictures_ and settings_, which
// must exist before it and outlive it.
Program::Program(SoundLibrary& soundLibrary, WallClock& wallClock, DesktopServices desktop,
                 AssetPictures pictures, DeviceWindow deviceWindow, const QString& settingsFile)
    : pictures_(std::move(pictures)),
      settings_(settingsFile.isEmpty() ? std::make_unique<SettingsStore>()
                                       : std::make_unique<SettingsStore>(settingsFile)),
      device_(
          std::make_unique<kb::Device>(std::cref(pictures_), soundLibrary, wallClock, *settings_)) {
    form1_ = std::make_unique<TForm1>(*device_, LoadOutline());
    if (pictures_.DevicePictureLeft())
        form1_->beforeComingOnScreen = [this] {
            // Taken at PLAY, before the first drawing. Without a picture the last error is printed
            // and PLAY goes on.
            if (PicturePtr picture = pictures_.TakeDevicePicture())
                device_->GivePicture(Device::kPicture, std::move(picture));
            else
                std::fprintf(stderr, "kernobrevo: picture %s\n",
                             qPrintable(pictures_.errors().constLast()));
        };
    if (deviceWindow == DeviceWindow::ShownBeforeLauncher) form1_->ShowUntilPlay();
    splashForm_ = std::make_unique<TSplashForm>(*form1_, *device_, std::move(desktop),
                                                pictures_.TakeLauncherPicture());
    splashForm_->aboutForm = [this]() -> TAboutForm& { return AboutForm(); };
    // Lets the launcher start on the picture ahead of PLAY, so that less is left to wait for when
    // it is taken.
    if (pictures_.DevicePictureLeft())
        splashForm_->playNear = [this] { pictures_.BeginDevicePicture(); };
    form1_->splash = splashForm_.get();
    form1_->SetPopupMenu(splashForm_->PM_Menu);
    // The device's window, shown first, takes no keyboard until PLAY: the launcher asks for it
    // (where no window manager gives it to the window shown last).
    if (deviceWindow == DeviceWindow::ShownBeforeLauncher) splashForm_->activateWindow();
}

// Defined here, where the window types are complete, as unique_ptr needs to delete them. The
// windows go before the device they refer to.
Program::~Program() = default;

// Tests the pointer first, so asking does not build the box.
bool Program::AboutFormShown() const {
    return aboutForm_ && aboutForm_->isVisible();
}

TAboutForm& Program::AboutForm() {
    if (!aboutForm_) aboutForm_ = std::make_unique<TAboutForm>();
    return *aboutForm_;
}

} // namespace kb
