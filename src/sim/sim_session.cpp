#include "sim/sim_session.h"

#include "sim/script_words.h"

#include "app/virtual_keys.h"
#include "settings/setting_names.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <charconv>
#include <cstdlib>
#include <limits>
#include <map>
#include <ostream>
#include <sstream>

namespace kb {
namespace {

using script::Number;
using script::ParseTimeOfDay;
using script::Rest;
using script::Words;

constexpr long long kMaxWait = 1'000'000'000'000LL;      // 10^12 ms
constexpr long long kMaxClock = 1'000'000'000'000'000LL; // 10^15 ms
// Pointer positions stay far inside what the toolkit's integer coordinates hold.
constexpr long long kMaxCoordinate = 1'000'000'000LL;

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
    static const std::map<std::string, int> names = {{"ctrl", 17}, {"left", 37}, {"right", 39},
                                                     {"f1", 112},  {"f2", 113},  {"f3", 114},
                                                     {"f4", 115},  {"esc", 27}};
    std::optional<long long> code;
    if (const auto it = names.find(name); it != names.end())
        code = it->second;
    else
        code = Number(name, 1, 254);
    if (!code) return std::nullopt;
    return QtKeyOfVirtualKey(static_cast<int>(*code)).value_or(Qt::Key_unknown);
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
    form1.Keys().SetRepeat(std::nullopt);
    form1.onClosed = [this] { End(); };
    // The message loop shows the main window and activates it.
    form1.show();
    form1.FormActivate();
    QCoreApplication::processEvents();
}

SimSession::~SimSession() = default;

bool SimSession::IsGameTimer(const Timer& t) const {
    for (const Timer* g : program_->Form1().Core().GameTimers())
        if (g == &t) return true;
    return false;
}

std::string SimSession::At() const {
    return "@" + std::to_string(program_ ? program_->Timers().Now() : 0);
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
    // Trailing white space, a CR included, is not part of the line.
    const std::string line = rawLine.substr(0, rawLine.find_last_not_of(" \t\r\n\v\f") + 1);
    const auto words = Words(line);
    if (words.empty() || words[0][0] == '#') return std::nullopt;
    const std::string& cmd = words[0];
    const auto args = words.size() - 1;
    std::optional<std::string> error;
    if (cmd == "clock") {
        if (args != 1) return "clock takes HH:MM:SS.mmm";
        const auto t = ParseTimeOfDay(words[1]);
        if (!t) return "not a time of day: " + words[1];
        wallClock_.Set(*t);
    } else if (cmd == "screen") {
        const auto w = args == 2 ? Number(words[1], 1, 100000) : std::nullopt;
        const auto h = args == 2 ? Number(words[2], 1, 100000) : std::nullopt;
        if (!w || !h) return "screen takes a width and a height in pixels, 1 to 100000";
        screen_ = QSize(static_cast<int>(*w), static_cast<int>(*h));
    } else if (cmd == "wait") {
        const auto ms = args == 1 ? Number(words[1], 0, kMaxWait) : std::nullopt;
        if (!ms) return "wait takes a number of milliseconds from 0 to 10^12";
        if (program_->Timers().Now() + *ms > kMaxClock)
            return "wait would carry the clock past 10^15 ms";
        Wait(*ms);
    } else if (cmd == "print") {
        if (args != 1)
            return "print takes one of state, lit, buttons, readout, timers, settings, window";
        error = Print(words[1]);
    } else if (cmd == "trace") {
        if (args != 1 || (words[1] != "on" && words[1] != "off")) return "trace takes on or off";
        trace_ = words[1] == "on";
    } else if (cmd == "shot") {
        const std::string file = Rest(line);
        if (file.empty()) return "shot takes a file name";
        Settle();
        if (!program_->Form1().Shot().save(QString::fromStdString(file), "PNG"))
            return "cannot write " + file;
    } else if (cmd == "mouse") {
        error = Mouse(words);
    } else if (cmd == "key") {
        error = Key(words);
    } else if (cmd == "autorepeat") {
        error = AutoRepeat(words);
    } else if (cmd == "select") {
        const QString text = QString::fromStdString(Rest(line));
        if (text.isEmpty()) return "select takes the text of an entry";
        QComboBox* list = program_->SplashForm().CB_Sound;
        const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) return "no entry " + text.toStdString() + " in the sound list";
        list->setCurrentIndex(index);
        program_->SplashForm().CB_SoundChange();
    } else if (cmd == "play") {
        if (args != 0) return "play takes nothing";
        TSplashForm& splash = program_->SplashForm();
        if (splash.isVisible() && splash.Puls_Play->isEnabled()) splash.Puls_PlayClick();
    } else if (cmd == "menu") {
        if (args != 1) return "menu takes an item";
        error = Menu(words[1]);
    } else {
        return "unknown command " + cmd;
    }
    if (!error && !ended_) Settle();
    return error;
}

std::optional<std::string> SimSession::Menu(const std::string& item) {
    TSplashForm& s = program_->SplashForm();
    const std::map<std::string, QAction*> items = {
        {"about", s.PM_1About},     {"readme", s.PM_3Readme},   {"whatsnew", s.PM_4Whatsnew},
        {"manual", s.PM_6Instruct}, {"hiscore", s.PM_8Hiscore}, {"exit", s.PM_10Exit}};
    const auto it = items.find(item);
    if (it == items.end()) return "no menu item " + item;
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

std::optional<std::string> SimSession::Mouse(const std::vector<std::string>& w) {
    if (w.size() < 3) return "mouse takes down, up or move and a control";
    const std::string& action = w[1];
    TForm1& form1 = program_->Form1();
    QWidget* control = nullptr;
    if (w[2] == "base") {
        control = &form1;
    } else {
        static const std::map<std::string, std::string> names = {
            {"gamea", "Puls_GameA"}, {"gameb", "Puls_GameB"}, {"time", "Puls_Time"},
            {"acl", "Sh_ACL"},       {"alarm", "Sh_Alarm"},   {"movement", "Sh_Movement"},
            {"hit", "Puls_Hit"},     {"screen", "Sh_screen"}};
        const auto it = names.find(w[2]);
        if (it == names.end()) return "no control " + w[2];
        control = form1.HotspotNamed(it->second);
    }
    QPoint at(control->width() / 2, control->height() / 2);
    auto point = [&](const std::string& x, const std::string& y) -> std::optional<std::string> {
        const auto px = Number(x, -kMaxCoordinate, kMaxCoordinate);
        const auto py = Number(y, -kMaxCoordinate, kMaxCoordinate);
        if (!px || !py) return "not a point: " + x + " " + y;
        // Where the pointer is on the screen must stay a coordinate too.
        const QPoint origin = control->mapToGlobal(QPoint(0, 0));
        if (std::llabs(origin.x() + *px) > kMaxCoordinate ||
            std::llabs(origin.y() + *py) > kMaxCoordinate)
            return "the point " + x + " " + y + " lies outside the screen's coordinates";
        at = QPoint(static_cast<int>(*px), static_cast<int>(*py));
        return std::nullopt;
    };
    // While a button is held, the control that took the first press gets everything.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons) {
        QWidget* target = capture_ ? capture_ : control;
        const QPoint local = target->mapFrom(&form1, control->mapTo(&form1, at));
        QMouseEvent event(type, QPointF(local), QPointF(target->mapToGlobal(local)), button,
                          buttons, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
    };
    if (action == "down" || action == "up") {
        if (w.size() != 3 && w.size() != 4 && w.size() != 6)
            return "mouse " + action + " takes a control, a button and a point";
        Qt::MouseButton button = Qt::LeftButton;
        const std::string buttonName = w.size() >= 4 ? w[3] : "left";
        if (const auto b = ButtonNamed(buttonName))
            button = *b;
        else
            return "no mouse button " + buttonName;
        if (w.size() == 6)
            if (auto bad = point(w[4], w[5])) return bad;
        if (action == "down") {
            if (held_.testFlag(button)) return "the " + buttonName + " button is held already";
            if (!capture_) capture_ = control;
            held_ |= button;
            send(QEvent::MouseButtonPress, button, held_);
        } else {
            // The toolkit delivers no release of a button it saw no press of.
            if (!held_.testFlag(button)) return std::nullopt;
            held_ &= ~Qt::MouseButtons(button);
            send(QEvent::MouseButtonRelease, button, held_);
            if (held_ == Qt::NoButton) capture_ = nullptr;
        }
        return std::nullopt;
    }
    if (action == "move") {
        if (w.size() < 5) return "mouse move takes a control and a point";
        if (auto bad = point(w[3], w[4])) return bad;
        Qt::MouseButtons buttons;
        for (std::size_t i = 5; i < w.size(); ++i) {
            const auto b = ButtonNamed(w[i]);
            if (!b) return "no mouse button " + w[i];
            buttons |= *b;
        }
        send(QEvent::MouseMove, Qt::NoButton, buttons);
        return std::nullopt;
    }
    return "mouse takes down, up or move";
}

std::optional<std::string> SimSession::Key(const std::vector<std::string>& w) {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up" && w[1] != "repeat"))
        return "key takes down, up or repeat and a key";
    const auto key = QtKeyNamed(w[2]);
    if (!key) return "no key " + w[2];
    TForm1& form1 = program_->Form1();
    if (w[1] == "repeat") {
        // A key the device does not know is never held: a plain press of its own.
        form1.Keys().RepeatOnce(VirtualKeyOfQtKey(*key).value_or(-1));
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
                form1.Keys().Press(-1, 0);
                if (action == program_->SplashForm().PM_1About) LoseKeyboard();
                action->trigger();
                return std::nullopt;
            }
    }
    QKeyEvent event(w[1] == "down" ? QEvent::KeyPress : QEvent::KeyRelease, *key, Qt::NoModifier);
    QCoreApplication::sendEvent(&form1, &event);
    return std::nullopt;
}

std::optional<std::string> SimSession::AutoRepeat(const std::vector<std::string>& w) {
    GameKeys& keys = program_->Form1().Keys();
    if (w.size() == 2 && w[1] == "off") {
        keys.SetRepeat(std::nullopt);
        return std::nullopt;
    }
    constexpr long long kLongest = std::numeric_limits<int>::max();
    const auto delay = w.size() == 3 ? Number(w[1], 1, kLongest) : std::nullopt;
    const auto every = w.size() == 3 ? Number(w[2], 1, kLongest) : std::nullopt;
    if (!delay || !every) return "autorepeat takes a delay and a period in ms, or off";
    keys.SetRepeat(GameKeys::Repeat{static_cast<int>(*delay), static_cast<int>(*every)});
    return std::nullopt;
}

std::optional<std::string> SimSession::Print(const std::string& what) {
    TForm1& form1 = program_->Form1();
    GameCore& c = form1.Core();
    std::ostringstream o;
    if (what == "state") {
        o << "state";
        for (const auto& [name, value] : c.StateVariables()) o << ' ' << name << '=' << value;
    } else if (what == "lit") {
        o << "lit";
        for (const Segment& s : c.Segments.InStackingOrder())
            if (s.Visible() && SegmentModel::OnScreen(s.Name())) o << ' ' << s.Name();
    } else if (what == "buttons") {
        o << "buttons";
        for (const char* name : {"Puls_Hit", "Puls_GameA", "Puls_GameB", "Puls_Time"})
            o << ' ' << name << '=' << (c.Segments[name].Visible() ? "shown" : "hidden");
    } else if (what == "readout") {
        o << "readout ";
        for (int p = 1; p <= 4; ++p) {
            const int d = c.Segments.DigitPos[p]->Visible() ? c.Segments.DigitAt(p) : -1;
            o << (d < 0 ? '_' : char('0' + d));
        }
    } else if (what == "timers") {
        o << "timers";
        for (const Timer* t : c.GameTimers())
            o << ' ' << t->Name() << '=' << (t->Enabled() ? "on/" : "off/") << t->Interval();
    } else if (what == "settings") {
        SettingsStore store;
        o << "settings";
        for (auto name : {setting::SoundMode, setting::HiScoreAWrite, setting::HiScoreBWrite}) {
            const auto text = store.StoredText(name);
            o << ' ' << name << '=' << (text ? text->toStdString() : std::string("-"));
        }
    } else if (what == "window") {
        TSplashForm& s = program_->SplashForm();
        o << "window Form1=" << form1.pos().x() << ',' << form1.pos().y()
          << " SplashForm=" << (s.isVisible() ? "shown" : "hidden")
          << " AboutForm=" << (program_->AboutForm().isVisible() ? "shown" : "hidden")
          << " Play=" << (s.Puls_Play->isEnabled() ? "enabled" : "disabled")
          << " Sound=" << s.CB_Sound->currentText().toStdString();
    } else {
        return "nothing to print called " + what;
    }
    Emit(o.str());
    return std::nullopt;
}

} // namespace kb
