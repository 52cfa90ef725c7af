#include "sim/sim_session.h"

#include "app/about_form.h"
#include "app/game_files.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "app/virtual_keys.h"
#include "device/report.h"
#include "device/zoom.h"
#include "script/errors.h"
#include "script/names.h"
#include "script/numbers.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "sim/shot_file.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <map>
#include <ostream>
#include <sstream>
#include <string_view>

namespace kb {
namespace {

Qt::MouseButton QtButtonOf(MouseButton button) {
    switch (button) {
    case MouseButton::Left:
        return Qt::LeftButton;
    case MouseButton::Right:
        return Qt::RightButton;
    case MouseButton::Middle:
        break;
    }
    return Qt::MiddleButton;
}

Qt::MouseButtons QtButtonsOf(MouseButtons held) {
    Qt::MouseButtons buttons;
    for (const MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (held & ButtonBit(b)) buttons |= QtButtonOf(b);
    return buttons;
}

// A key's code as the toolkit's key. A code with no key of the toolkit's in the one table
// (Space, Enter, Shift, the up arrow...) gives Qt::Key_unknown: the main window reads it as it
// reads any key the device does not know.
int QtKeyOf(int code) {
    return QtKeyOfVirtualKey(code).value_or(Qt::Key_unknown);
}

// A store of the session's own at `own`, holding what the user's holds now.
void SeedFromUser(const QString& own) {
    const QString user = SettingsStore().FileName();
    // Only a plain file is read, as the store itself reads only one.
    if (QFileInfo(user).isFile()) QFile::copy(user, own);
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

// The controls the mouse can reach, by the device's names; the base is the device picture.
QWidget* ControlNamed(TForm1& form1, std::string_view hotspot) {
    if (hotspot == Device::kPicture) return &form1;
    return form1.HotspotNamed(hotspot);
}

const char* ShownOrHidden(bool shown) {
    return shown ? "shown" : "hidden";
}

} // namespace

SimSession::SimSession(std::ostream& out, const SimStore& store) : out_(out) {
    sound_ = std::make_unique<RecordingSoundLibrary>(sdl_, [this](const std::string& call) {
        if (trace_) Emit("sound " + At() + " " + call);
    });
    DesktopServices desktop;
    desktop.screenSize = [this] { return screen_; };
    desktop.shellOpen = [this](const QString& target) {
        Emit("shell " + At() + " open " + target.toStdString());
    };
    desktop.beep = [this] { Emit("beep " + At()); };
    desktop.errorMessage = [this](const QString& text) {
        Emit("message " + At() + " " + text.toStdString());
    };
    desktop.terminate = [this] { End(); };
    QString file = store.file;
    if (file.isEmpty()) {
        ownStore_ = std::make_unique<QTemporaryDir>();
        file = ownStore_->filePath(QStringLiteral("KernoBrevo.conf"));
    }
    if (store.seedFromUser) SeedFromUser(file);
    program_ = std::make_unique<Program>(*sound_, wallClock_, std::move(desktop), AssetPictures(),
                                         Program::DeviceWindow::ShownByCaller, file);
    TForm1& form1 = program_->Form1();
    wallClock_.Attach(program_->Timers());
    program_->Timers().onRun = [this](const Timer& t) {
        if (!trace_) return;
        if (const auto line = program_->Device().TraceLine(t)) Emit(*line);
    };
    // Repeats only when a script asks for them.
    program_->Device().SetKeyRepeat(std::nullopt);
    // A script's keys are the game's keyboard, by code as they always were; it reaches the front
    // panel and the menu by their own commands.
    form1.SetPanelKeys(false);
    form1.onClosed = [this] { End(); };
    // The screen a script sets is the area windows may take.
    form1.availableArea = [this] { return QRect(QPoint(0, 0), screen_); };
    // No one sees the windows: the device's is not painted (a shot draws it from the device).
    form1.LeaveUnpainted();
    // The message loop shows the main window and activates it.
    form1.show();
    form1.FormActivate();
    QCoreApplication::processEvents();
}

SimSession::~SimSession() = default;

std::string SimSession::At() const {
    return "@" + std::to_string(program_ ? program_->Device().Timers().Now() : 0);
}

void SimSession::Emit(const std::string& text) {
    out_ << text << '\n' << std::flush;
}

void SimSession::End() {
    if (ended_) return;
    ended_ = true;
    Emit("exit " + At());
}

void SimSession::Settle() {
    QCoreApplication::processEvents();
    program_->Form1().Settle();
}

void SimSession::Wait(Millis ms) {
    Scheduler& timers = program_->Timers();
    const Millis until = timers.Now() + ms;
    // One run at a time, so that the window and the events it posts follow each run.
    while (!ended_) {
        const auto due = timers.NextDue();
        if (!due || *due > until) break;
        timers.AdvanceTo(*due);
        Settle();
    }
    if (!ended_) timers.AdvanceTo(until);
}

std::optional<std::string> SimSession::Execute(const std::string& rawLine) {
    const auto line = script::ReadLine(rawLine);
    if (!line) return std::nullopt;
    const auto parsed = script::Parse(*line);
    if (const auto* refused = std::get_if<std::string>(&parsed)) return *refused;
    const auto& command = std::get<script::Command>(parsed);
    Error error = std::visit([this](const auto& c) { return Run(c); }, command);
    // A wait has settled after each of its timer runs, and past the last it moves the clock
    // alone.
    if (!error && !ended_ && !std::holds_alternative<script::WaitCommand>(command)) Settle();
    return error;
}

SimSession::Error SimSession::Run(const script::ClockCommand& c) {
    wallClock_.Set(c.time);
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::ScreenCommand& c) {
    screen_ = QSize(c.width, c.height);
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::WaitCommand& c) {
    if (program_->Timers().Now() + c.ms > script::kMaxClock)
        return script::refusal::WaitPastClock();
    Wait(c.ms);
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::TraceCommand& c) {
    trace_ = c.on;
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::ShotCommand& c) {
    // Installed, the simulator runs in its data folder: a relative name is the caller's.
    const std::string file = FromCaller(c.file);
    if (const auto refused = ShotRefusal(file)) return refused;
    Settle();
    if (!program_->Form1().Shot().save(QString::fromStdString(file), "PNG"))
        return script::refusal::CannotWrite(file);
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::ZoomCommand& c) {
    ShowAt(c.Factor());
    return std::nullopt;
}

void SimSession::ShowAt(double factor) {
    program_->Form1().SetZoom(factor);
}

SimSession::Error SimSession::Run(const script::SelectCommand& c) {
    const QString text = QString::fromStdString(c.text);
    QComboBox* list = program_->SplashForm().CB_Sound;
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return script::refusal::NoSoundEntry(c.text);
    list->setCurrentIndex(index);
    program_->SplashForm().CB_SoundChange();
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::PlayCommand&) {
    TSplashForm& splash = program_->SplashForm();
    if (splash.isVisible() && splash.Puls_Play->isEnabled()) splash.Puls_PlayClick();
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::MenuCommand& c) {
    TSplashForm& s = program_->SplashForm();
    using Item = script::MenuItem;
    const std::map<Item, QAction*> items = {
        {Item::About, s.PM_1About},       {Item::Readme, s.PM_3Readme},
        {Item::Whatsnew, s.PM_4Whatsnew}, {Item::Manual, s.PM_6Instruct},
        {Item::Hiscore, s.PM_8Hiscore},   {Item::Exit, s.PM_10Exit}};
    // The menu takes the keyboard when it opens, before any of its items can act.
    LoseKeyboard();
    items.at(c.item)->trigger();
    return std::nullopt;
}

void SimSession::LoseKeyboard() {
    // As the window is told when the pop-up menu or the About box takes the keyboard.
    QFocusEvent event(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&program_->Form1(), &event);
}

SimSession::Error SimSession::Run(const script::MouseCommand& mouse) {
    TForm1& form1 = program_->Form1();
    QWidget* control = ControlNamed(form1, mouse.hotspot);
    // Points are given at 1x whatever the zoom, and reach the window where they are shown.
    const double factor = form1.Zoom();
    const QPoint origin = control->mapToGlobal(QPoint(0, 0));
    if (auto off = script::PointOffScreen(mouse, {origin.x(), origin.y()}, factor)) return off;
    const QPoint at = form1.ShownIn(
        control, mouse.point ? std::optional<QPoint>(QPoint(static_cast<int>(mouse.point->x),
                                                            static_cast<int>(mouse.point->y)))
                             : std::nullopt);
    if (mouse.action == script::MouseCommand::Action::Move) {
        Qt::MouseButtons buttons;
        for (const MouseButton b : mouse.held) buttons |= QtButtonOf(b);
        MouseEvent(control, QEvent::MouseMove, Qt::NoButton, buttons, at);
        return std::nullopt;
    }
    return MouseButtonEvent(mouse.action == script::MouseCommand::Action::Down, control,
                            mouse.button, at);
}

SimSession::Error SimSession::MouseButtonEvent(bool down, QWidget* control, MouseButton button,
                                               QPoint at) {
    const Device& device = program_->Device();
    const MouseButtons bit = ButtonBit(button);
    if (down) {
        if (device.MouseButtonHeld(button))
            return script::refusal::ButtonHeldAlready(
                std::string(script::NameOfMouseButton(button)));
        MouseEvent(control, QEvent::MouseButtonPress, QtButtonOf(button),
                   QtButtonsOf(device.MouseHeld() | bit), at);
    } else {
        // The toolkit delivers no release of a button it saw no press of.
        if (!device.MouseButtonHeld(button)) return std::nullopt;
        MouseEvent(control, QEvent::MouseButtonRelease, QtButtonOf(button),
                   QtButtonsOf(static_cast<MouseButtons>(device.MouseHeld() & ~bit)), at);
    }
    return std::nullopt;
}

void SimSession::MouseEvent(QWidget* control, QEvent::Type type, Qt::MouseButton button,
                            Qt::MouseButtons buttons, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(control->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

SimSession::Error SimSession::Run(const script::KeyCommand& c) {
    using Action = script::KeyCommand::Action;
    const int key = QtKeyOf(c.code);
    TForm1& form1 = program_->Form1();
    if (c.action == Action::Repeat) {
        // A key the device does not know is never held: a plain press of its own.
        program_->Device().KeyRepeat(VirtualKeyOfQtKey(key).value_or(-1));
        return std::nullopt;
    }
    if (c.action == Action::Down) {
        // Shortcuts are offered the key first, as the event loop does.
        QKeyEvent probe(QEvent::ShortcutOverride, key, Qt::NoModifier);
        QCoreApplication::sendEvent(&form1, &probe);
        for (QAction* action : form1.actions())
            if (action->isEnabled() && action->shortcut() == QKeySequence(key)) {
                // The window never sees a key its shortcut takes; as any press, the key still
                // stops a held key's repeat.
                program_->Device().KeyDown(-1, 0);
                if (action == program_->SplashForm().PM_1About) LoseKeyboard();
                action->trigger();
                return std::nullopt;
            }
    }
    QKeyEvent event(c.action == Action::Down ? QEvent::KeyPress : QEvent::KeyRelease, key,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&form1, &event);
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::AutoRepeatCommand& c) {
    if (!c.timing)
        program_->Device().SetKeyRepeat(std::nullopt);
    else
        program_->Device().SetKeyRepeat(GameKeys::Repeat{c.timing->delay, c.timing->every});
    return std::nullopt;
}

SimSession::Error SimSession::Run(const script::PrintCommand& c) {
    // What reads the game alone is the device's report; the rest is the desktop's own.
    if (const auto report = Report(program_->Device().Core(), c.what)) {
        Emit(*report);
        return std::nullopt;
    }
    Emit(c.what == "settings" ? PrintSettings() : PrintWindow());
    return std::nullopt;
}

std::string SimSession::PrintSettings() {
    SettingsStore& store = program_->Settings();
    std::string o = "settings";
    for (auto name : {setting::SoundMode, setting::HiScoreAWrite, setting::HiScoreBWrite}) {
        const auto text = store.StoredText(name);
        o.append(" ").append(name).append("=").append(text ? text->toStdString() : "-");
    }
    return o;
}

std::string SimSession::PrintWindow() {
    TForm1& form1 = program_->Form1();
    TSplashForm& s = program_->SplashForm();
    std::ostringstream o;
    o << "window Form1=" << form1.pos().x() << ',' << form1.pos().y()
      << " SplashForm=" << ShownOrHidden(s.isVisible())
      << " AboutForm=" << ShownOrHidden(program_->AboutFormShown())
      << " Play=" << (s.Puls_Play->isEnabled() ? "enabled" : "disabled")
      << " Sound=" << s.CB_Sound->currentText().toStdString();
    if (form1.Zoom() != 1) o << " Zoom=" << zoom::Text(form1.Zoom());
    return o.str();
}

} // namespace kb
