#include "sim/sim_session.h"

#include "app/about_form.h"
#include "app/game_files.h"
#include "app/main_window.h"
#include "app/splash_form.h"
#include "app/virtual_keys.h"
#include "device/report.h"
#include "device/zoom.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"
#include "sim/script_words.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <charconv>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>
#include <string_view>

namespace kb {
namespace {

using script::Number;
using script::ParseTimeOfDay;
using script::Rest;
using script::Words;

using script::kMaxClock;
using script::kMaxWait;

std::optional<Qt::MouseButton> ButtonNamed(const std::string& name) {
    if (name == "left") return Qt::LeftButton;
    if (name == "right") return Qt::RightButton;
    if (name == "middle") return Qt::MiddleButton;
    return std::nullopt;
}

// A key by name or by virtual-key code; none for an unknown name. A code with no key of the
// toolkit's in the one table (Space, Enter, Shift, the up arrow...) gives Qt::Key_unknown: the
// main window reads it as it reads any key the device does not know.
std::optional<int> QtKeyNamed(const std::string& name) {
    const auto code = script::KeyCodeOf(name);
    if (!code) return std::nullopt;
    return QtKeyOfVirtualKey(*code).value_or(Qt::Key_unknown);
}

// The script's names of the controls the mouse can reach; `base` is the device picture.
QWidget* ControlNamed(TForm1& form1, const std::string& name) {
    if (name == "base") return &form1;
    static const std::map<std::string, std::string> names = {
        {"gamea", "Puls_GameA"}, {"gameb", "Puls_GameB"}, {"time", "Puls_Time"},
        {"acl", "Sh_ACL"},       {"alarm", "Sh_Alarm"},   {"movement", "Sh_Movement"},
        {"hit", "Puls_Hit"},     {"screen", "Sh_screen"}};
    const auto it = names.find(name);
    return it == names.end() ? nullptr : form1.HotspotNamed(it->second);
}

const char* ShownOrHidden(bool shown) {
    return shown ? "shown" : "hidden";
}

} // namespace

SimSession::SimSession(std::ostream& out) : out_(out) {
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
    program_ = std::make_unique<Program>(*sound_, wallClock_, std::move(desktop));
    TForm1& form1 = program_->Form1();
    wallClock_.Attach(program_->Timers());
    program_->Timers().onRun = [this](const Timer& t) {
        if (trace_ && IsGameTimer(t)) Emit("timer " + At() + " " + std::string(t.Name()));
    };
    // Repeats only when a script asks for them.
    program_->Device().SetKeyRepeat(std::nullopt);
    // A script's keys are the game's keyboard, by code as they always were; it reaches the front
    // panel and the menu by their own commands.
    form1.SetPanelKeys(false);
    form1.onClosed = [this] { End(); };
    // The screen a script sets is the area windows may take.
    form1.availableArea = [this] { return QRect(QPoint(0, 0), screen_); };
    // The message loop shows the main window and activates it.
    form1.show();
    form1.FormActivate();
    QCoreApplication::processEvents();
}

SimSession::~SimSession() = default;

bool SimSession::IsGameTimer(const Timer& t) const {
    for (const Timer* g : program_->Device().Core().GameTimers())
        if (g == &t) return true;
    return false;
}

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
    using Run = Error (SimSession::*)(const Line&);
    static const std::map<std::string, Run, std::less<>> kCommands = {
        {"clock", &SimSession::Clock},
        {"screen", &SimSession::ScreenSize},
        {"wait", &SimSession::WaitFor},
        {"print", &SimSession::Print},
        {"trace", &SimSession::Trace},
        {"shot", &SimSession::Shot},
        {"mouse", &SimSession::Mouse},
        {"key", &SimSession::Key},
        {"autorepeat", &SimSession::AutoRepeat},
        {"select", &SimSession::Select},
        {"play", &SimSession::Play},
        {"menu", &SimSession::Menu},
        {"zoom", &SimSession::Zoom}};
    // Trailing white space, a CR included, is not part of the line.
    const std::string line = rawLine.substr(0, rawLine.find_last_not_of(" \t\r\n\v\f") + 1);
    Line read{Words(line), Rest(line)};
    if (read.words.empty() || read.words[0][0] == '#') return std::nullopt;
    const auto command = kCommands.find(read.words[0]);
    if (command == kCommands.end()) return "unknown command " + read.words[0];
    Error error = (this->*command->second)(read);
    if (!error && !ended_) Settle();
    return error;
}

SimSession::Error SimSession::Clock(const Line& line) {
    if (line.args() != 1) return "clock takes HH:MM:SS.mmm";
    const auto t = ParseTimeOfDay(line.words[1]);
    if (!t) return "not a time of day: " + line.words[1];
    wallClock_.Set(*t);
    return std::nullopt;
}

SimSession::Error SimSession::ScreenSize(const Line& line) {
    const auto w = line.args() == 2 ? Number(line.words[1], 1, 100000) : std::nullopt;
    const auto h = line.args() == 2 ? Number(line.words[2], 1, 100000) : std::nullopt;
    if (!w || !h) return "screen takes a width and a height in pixels, 1 to 100000";
    screen_ = QSize(static_cast<int>(*w), static_cast<int>(*h));
    return std::nullopt;
}

SimSession::Error SimSession::WaitFor(const Line& line) {
    const auto ms = line.args() == 1 ? Number(line.words[1], 0, kMaxWait) : std::nullopt;
    if (!ms) return "wait takes a number of milliseconds from 0 to 10^12";
    if (program_->Timers().Now() + *ms > kMaxClock)
        return "wait would carry the clock past 10^15 ms";
    Wait(*ms);
    return std::nullopt;
}

SimSession::Error SimSession::Trace(const Line& line) {
    if (line.args() != 1 || (line.words[1] != "on" && line.words[1] != "off"))
        return "trace takes on or off";
    trace_ = line.words[1] == "on";
    return std::nullopt;
}

SimSession::Error SimSession::Shot(const Line& line) {
    if (line.rest.empty()) return "shot takes a file name";
    Settle();
    if (!program_->Form1().Shot().save(QString::fromStdString(FromCaller(line.rest)), "PNG"))
        return "cannot write " + line.rest;
    return std::nullopt;
}

SimSession::Error SimSession::Zoom(const Line& line) {
    const auto factor =
        line.args() == 1 ? Number(line.words[1], zoom::kSmallest, zoom::kLargest) : std::nullopt;
    if (!factor) return "zoom takes a whole factor from 1 to 4";
    program_->Form1().SetZoom(static_cast<int>(*factor));
    return std::nullopt;
}

SimSession::Error SimSession::Select(const Line& line) {
    const QString text = QString::fromStdString(line.rest);
    if (text.isEmpty()) return "select takes the text of an entry";
    QComboBox* list = program_->SplashForm().CB_Sound;
    const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return "no entry " + text.toStdString() + " in the sound list";
    list->setCurrentIndex(index);
    program_->SplashForm().CB_SoundChange();
    return std::nullopt;
}

SimSession::Error SimSession::Play(const Line& line) {
    if (line.args() != 0) return "play takes nothing";
    TSplashForm& splash = program_->SplashForm();
    if (splash.isVisible() && splash.Puls_Play->isEnabled()) splash.Puls_PlayClick();
    return std::nullopt;
}

SimSession::Error SimSession::Menu(const Line& line) {
    if (line.args() != 1) return "menu takes an item";
    TSplashForm& s = program_->SplashForm();
    const std::map<std::string, QAction*> items = {
        {"about", s.PM_1About},     {"readme", s.PM_3Readme},   {"whatsnew", s.PM_4Whatsnew},
        {"manual", s.PM_6Instruct}, {"hiscore", s.PM_8Hiscore}, {"exit", s.PM_10Exit}};
    const auto it = items.find(line.words[1]);
    if (it == items.end()) return "no menu item " + line.words[1];
    // The menu takes the keyboard when it opens, before any of its items can act.
    LoseKeyboard();
    it->second->trigger();
    return std::nullopt;
}

void SimSession::LoseKeyboard() {
    // As the window is told when the pop-up menu or the About box takes the keyboard.
    QFocusEvent event(QEvent::FocusOut, Qt::PopupFocusReason);
    QCoreApplication::sendEvent(&program_->Form1(), &event);
}

SimSession::Error SimSession::Mouse(const Line& line) {
    TForm1& form1 = program_->Form1();
    // Points are given at 1x whatever the zoom, and reach the window where they are shown.
    const int factor = form1.Zoom();
    const auto read = script::ReadMouseLine(
        line.words,
        [&](const std::string& name) -> std::optional<script::Place> {
            const QWidget* control = ControlNamed(form1, name);
            if (!control) return std::nullopt;
            const QPoint origin = control->mapToGlobal(QPoint(0, 0));
            return script::Place{origin.x(), origin.y()};
        },
        factor);
    if (const auto* error = std::get_if<std::string>(&read)) return *error;
    const auto& mouse = std::get<script::MouseLine>(read);
    QWidget* control = ControlNamed(form1, mouse.control);
    const QPoint at = mouse.point ? QPoint(static_cast<int>(mouse.point->x * factor),
                                           static_cast<int>(mouse.point->y * factor))
                                  : QPoint(control->width() / factor / 2 * factor,
                                           control->height() / factor / 2 * factor);
    if (mouse.action == script::MouseLine::Action::Move) {
        Qt::MouseButtons buttons;
        for (const std::string& b : mouse.held) buttons |= *ButtonNamed(b);
        MouseEvent(control, QEvent::MouseMove, Qt::NoButton, buttons, at);
        return std::nullopt;
    }
    return MouseButtonEvent(mouse.action == script::MouseLine::Action::Down, control,
                            *ButtonNamed(mouse.button), mouse.button, at);
}

SimSession::Error SimSession::MouseButtonEvent(bool down, QWidget* control, Qt::MouseButton button,
                                               const std::string& buttonName, QPoint at) {
    if (down) {
        if (held_.testFlag(button)) return "the " + buttonName + " button is held already";
        held_ |= button;
        MouseEvent(control, QEvent::MouseButtonPress, button, held_, at);
    } else {
        // The toolkit delivers no release of a button it saw no press of.
        if (!held_.testFlag(button)) return std::nullopt;
        held_ &= ~Qt::MouseButtons(button);
        MouseEvent(control, QEvent::MouseButtonRelease, button, held_, at);
    }
    return std::nullopt;
}

void SimSession::MouseEvent(QWidget* control, QEvent::Type type, Qt::MouseButton button,
                            Qt::MouseButtons buttons, QPoint at) {
    QMouseEvent event(type, QPointF(at), QPointF(control->mapToGlobal(at)), button, buttons,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

SimSession::Error SimSession::Key(const Line& line) {
    const std::vector<std::string>& w = line.words;
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "repeat"))
        return "key takes down, up or repeat and a key";
    const auto key = QtKeyNamed(w[2]);
    if (!key) return "no key " + w[2];
    TForm1& form1 = program_->Form1();
    if (w[1] == "repeat") {
        // A key the device does not know is never held: a plain press of its own.
        program_->Device().KeyRepeat(VirtualKeyOfQtKey(*key).value_or(-1));
        return std::nullopt;
    }
    if (w[1] == "down") {
        // Shortcuts are offered the key first, as the event loop does.
        QKeyEvent probe(QEvent::ShortcutOverride, *key, Qt::NoModifier);
        QCoreApplication::sendEvent(&form1, &probe);
        for (QAction* action : form1.actions())
            if (action->isEnabled() && action->shortcut() == QKeySequence(*key)) {
                // The window never sees a key its shortcut takes; as any press, the key still
                // stops a held key's repeat.
                program_->Device().KeyDown(-1, 0);
                if (action == program_->SplashForm().PM_1About) LoseKeyboard();
                action->trigger();
                return std::nullopt;
            }
    }
    QKeyEvent event(w[1] == "down" ? QEvent::KeyPress : QEvent::KeyRelease, *key, Qt::NoModifier);
    QCoreApplication::sendEvent(&form1, &event);
    return std::nullopt;
}

SimSession::Error SimSession::AutoRepeat(const Line& line) {
    const std::vector<std::string>& w = line.words;
    Device& device = program_->Device();
    if (w.size() == 2 && w[1] == "off") {
        device.SetKeyRepeat(std::nullopt);
        return std::nullopt;
    }
    constexpr long long kLongest = std::numeric_limits<int>::max();
    const auto delay = w.size() == 3 ? Number(w[1], 1, kLongest) : std::nullopt;
    const auto every = w.size() == 3 ? Number(w[2], 1, kLongest) : std::nullopt;
    if (!delay || !every) return "autorepeat takes a delay and a period in ms, or off";
    device.SetKeyRepeat(GameKeys::Repeat{static_cast<int>(*delay), static_cast<int>(*every)});
    return std::nullopt;
}

SimSession::Error SimSession::Print(const Line& line) {
    using Printer = std::string (SimSession::*)();
    // What reads the game alone is the device's report; the rest is the desktop's own.
    static const std::map<std::string, Printer, std::less<>> kPrinters = {
        {"settings", &SimSession::PrintSettings}, {"window", &SimSession::PrintWindow}};
    if (line.args() != 1)
        return "print takes one of state, lit, buttons, readout, timers, settings, window";
    if (const auto report = Report(program_->Device().Core(), line.words[1])) {
        Emit(*report);
        return std::nullopt;
    }
    const auto printer = kPrinters.find(line.words[1]);
    if (printer == kPrinters.end()) return "nothing to print called " + line.words[1];
    Emit((this->*printer->second)());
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
    if (form1.Zoom() != 1) o << " Zoom=" << form1.Zoom();
    return o.str();
}

} // namespace kb
