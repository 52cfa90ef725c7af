#include "app/program.h"

#include "app/outline.h"

#include <QFile>

namespace kb {

std::optional<std::vector<Rect>> LoadOutline() {
    QFile file(QStringLiteral(":/outline/main-window.outline"));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    const QByteArray bytes = file.readAll();
    return ParseOutline(std::as_bytes(std::span(bytes.constData(), bytes.size())));
}

Program::Program(SoundLibrary& soundLibrary, WallClock& wallClock, DesktopServices desktop) {
    form1_ = std::make_unique<TForm1>(std::cref(pictures_), soundLibrary, wallClock, timers_,
                                      LoadOutline());
    splashForm_ = std::make_unique<TSplashForm>(*form1_, std::move(desktop));
    aboutForm_ = std::make_unique<TAboutForm>();
    splashForm_->aboutForm = aboutForm_.get();
    form1_->splash = splashForm_.get();
    form1_->SetPopupMenu(splashForm_->PM_Menu);
}

Program::~Program() = default;

} // namespace kb
