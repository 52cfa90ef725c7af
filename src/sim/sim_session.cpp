#include "sim/sim_session.h"

#include "settings/setting_names.h"
#include "settings/settings_store.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>

#include <charconv>
#include <map>
#include <ostream>
#include <sstream>

namespace kb {
namespace {

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

std::optional<long long> Number(const std::string& text) {
    long long v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

std::optional<TimeOfDay> ParseTimeOfDay(const std::string& text) {
    int h = 0, m = 0, s = 0, ms = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%2d:%2d:%2d.%3d%c", &h, &m, &s, &ms, &tail) != 4 ||
        text.size() != 12 || h > 23 || m > 59 || s > 59 || h < 0 || m < 0 || s < 0 || ms < 0)
        return std::nullopt;
    return TimeOfDay{h, m, s, ms};
}

const char* Bit(bool b) {
    return b ? "1" : "0";
}

std::optional<Qt::MouseButton> ButtonNamed(const std::string& name) {
    if (name == "left") return Qt::LeftButton;
    if (name == "right") return Qt::RightButton;
    if (name == "middle") return Qt::MiddleButton;
    return std::nullopt;
}

std::optional<int> KeyNamed(const std::string& name) {
    static const std::map<std::string, int> keys = {
        {"ctrl", Qt::Key_Control}, {"left", Qt::Key_Left}, {"right", Qt::Key_Right},
        {"f1", Qt::Key_F1},        {"f2", Qt::Key_F2},     {"f3", Qt::Key_F3},
        {"f4", Qt::Key_F4},        {"esc", Qt::Key_Escape}};
    if (const auto it = keys.find(name); it != keys.end()) return it->second;
    // A virtual-key code of the device's keyboard.
    static const std::map<long long, int> codes = {
        {17, Qt::Key_Control}, {37, Qt::Key_Left}, {39, Qt::Key_Right}, {112, Qt::Key_F1},
        {113, Qt::Key_F2},     {114, Qt::Key_F3},  {115, Qt::Key_F4},   {27, Qt::Key_Escape}};
    if (const auto code = Number(name)) {
        if (const auto it = codes.find(*code); it != codes.end()) return it->second;
        if (*code >= 0x20 && *code <= 0x7E) return static_cast<int>(*code);
    }
    return std::nullopt;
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
    wallClock_.Attach(form1.Core().Clock);
    form1.Core().Clock.onRun = [this](const Timer& t) {
        if (trace_) Emit("timer " + At() + " " + std::string(t.Name()));
    };
    form1.onClosed = [this] { End(); };
    // The message loop shows the main window and activates it.
    form1.show();
    form1.FormActivate();
    QCoreApplication::processEvents();
}

SimSession::~SimSession() = default;

std::string SimSession::At() const {
    return "@" + std::to_string(program_ ? program_->Form1().Core().Clock.Now() : 0);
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
    Scheduler& clock = program_->Form1().Core().Clock;
    const Millis until = clock.Now() + ms;
    // One run at a time, so that the window and the events it posts follow each run.
    while (!ended_) {
        const auto due = clock.NextDue();
        if (!due || *due > until) break;
        clock.AdvanceTo(*due);
        Settle();
    }
    if (!ended_) clock.AdvanceTo(until);
}

std::optional<std::string> SimSession::Execute(const std::string& line) {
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
        const auto w = args == 2 ? Number(words[1]) : std::nullopt;
        const auto h = args == 2 ? Number(words[2]) : std::nullopt;
        if (!w || !h || *w <= 0 || *h <= 0 || *w > 100000 || *h > 100000)
            return "screen takes a width and a height in pixels";
        screen_ = QSize(static_cast<int>(*w), static_cast<int>(*h));
    } else if (cmd == "wait") {
        const auto ms = args == 1 ? Number(words[1]) : std::nullopt;
        if (!ms || *ms < 0) return "wait takes a number of milliseconds";
        Wait(*ms);
    } else if (cmd == "print") {
        if (args != 1)
            return "print takes one of state, lit, buttons, readout, timers, settings, window";
        error = Print(words[1]);
    } else if (cmd == "trace") {
        if (args != 1 || (words[1] != "on" && words[1] != "off")) return "trace takes on or off";
        trace_ = words[1] == "on";
    } else if (cmd == "shot") {
        if (args < 1) return "shot takes a file name";
        const auto file = line.substr(line.find(words[1]));
        Settle();
        if (!program_->Form1().Shot().save(QString::fromStdString(file), "PNG"))
            return "cannot write " + file;
    } else if (cmd == "mouse") {
        error = Mouse(words);
    } else if (cmd == "key") {
        error = Key(words);
    } else if (cmd == "select") {
        if (args < 1) return "select takes the text of an entry";
        const QString text = QString::fromStdString(line.substr(line.find(words[1])));
        QComboBox* list = program_->SplashForm().CB_Sound;
        const int index = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index < 0) return "no entry " + text.toStdString() + " in the sound list";
        list->setCurrentIndex(index);
        program_->SplashForm().CB_SoundChange();
    } else if (cmd == "play") {
        if (args != 0) return "play takes nothing";
        if (program_->SplashForm().Puls_Play->isEnabled()) program_->SplashForm().Puls_PlayClick();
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
    it->second->trigger();
    return std::nullopt;
}

std::optional<std::string> SimSession::Mouse(const std::vector<std::string>& w) {
    if (w.size() < 3) return "mouse takes down, up or move and a control";
    const std::string& action = w[1];
    TForm1& form1 = program_->Form1();
    QWidget* target = nullptr;
    if (w[2] == "base") {
        target = &form1;
    } else {
        static const std::map<std::string, std::string> names = {
            {"gamea", "Puls_GameA"}, {"gameb", "Puls_GameB"}, {"time", "Puls_Time"},
            {"acl", "Sh_ACL"},       {"alarm", "Sh_Alarm"},   {"movement", "Sh_Movement"},
            {"hit", "Puls_Hit"},     {"screen", "Sh_screen"}};
        const auto it = names.find(w[2]);
        if (it == names.end()) return "no control " + w[2];
        target = form1.HotspotNamed(it->second);
    }
    QPoint at(target->width() / 2, target->height() / 2);
    Qt::MouseButton button = Qt::LeftButton;
    Qt::MouseButtons held;
    if (action == "down" || action == "up") {
        if (w.size() != 3 && w.size() != 4 && w.size() != 6)
            return "mouse " + action + " takes a control, a button and a point";
        if (w.size() >= 4) {
            const auto b = ButtonNamed(w[3]);
            if (!b) return "no mouse button " + w[3];
            button = *b;
        }
        if (w.size() == 6) {
            const auto x = Number(w[4]), y = Number(w[5]);
            if (!x || !y) return "not a point: " + w[4] + " " + w[5];
            at = QPoint(static_cast<int>(*x), static_cast<int>(*y));
        }
        held = action == "down" ? Qt::MouseButtons(button) : Qt::MouseButtons();
        QMouseEvent event(action == "down" ? QEvent::MouseButtonPress : QEvent::MouseButtonRelease,
                          QPointF(at), QPointF(target->mapToGlobal(at)), button, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        return std::nullopt;
    }
    if (action == "move") {
        if (w.size() < 5) return "mouse move takes a control and a point";
        const auto x = Number(w[3]), y = Number(w[4]);
        if (!x || !y) return "not a point: " + w[3] + " " + w[4];
        at = QPoint(static_cast<int>(*x), static_cast<int>(*y));
        for (std::size_t i = 5; i < w.size(); ++i) {
            const auto b = ButtonNamed(w[i]);
            if (!b) return "no mouse button " + w[i];
            held |= *b;
        }
        QMouseEvent event(QEvent::MouseMove, QPointF(at), QPointF(target->mapToGlobal(at)),
                          Qt::NoButton, held, Qt::NoModifier);
        QCoreApplication::sendEvent(target, &event);
        return std::nullopt;
    }
    return "mouse takes down, up or move";
}

std::optional<std::string> SimSession::Key(const std::vector<std::string>& w) {
    if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return "key takes down or up and a key";
    const auto key = KeyNamed(w[2]);
    if (!key) return "no key " + w[2];
    TForm1& form1 = program_->Form1();
    if (w[1] == "down") {
        // Shortcuts are offered the key first, as the event loop does.
        QKeyEvent probe(QEvent::ShortcutOverride, *key, Qt::NoModifier);
        QCoreApplication::sendEvent(&form1, &probe);
        for (QAction* action : form1.actions())
            if (action->isEnabled() && action->shortcut() == QKeySequence(*key)) {
                action->trigger();
                return std::nullopt;
            }
    }
    QKeyEvent event(w[1] == "down" ? QEvent::KeyPress : QEvent::KeyRelease, *key, Qt::NoModifier);
    QCoreApplication::sendEvent(&form1, &event);
    return std::nullopt;
}

std::optional<std::string> SimSession::Print(const std::string& what) {
    TForm1& form1 = program_->Form1();
    GameCore& c = form1.Core();
    std::ostringstream o;
    if (what == "state") {
        o << "state InGame=" << Bit(c.InGame) << " ControlsOn=" << Bit(c.ControlsOn)
          << " HammerArmed=" << Bit(c.HammerArmed) << " MissCount=" << c.MissCount
          << " GameMode=" << c.GameMode << " QuietColumn=" << c.QuietColumn << " Score=" << c.Score
          << " HitPoints=" << c.HitPoints << " HiScoreA=" << c.HiScoreA
          << " HiScoreB=" << c.HiScoreB << " KernoPos=" << c.KernoPos
          << " MovedLeft=" << Bit(c.MovedLeft) << " BonusMode=" << Bit(c.BonusMode)
          << " SpawnLimit=" << c.SpawnLimit << " NoteBank=" << c.NoteBank
          << " SeqStep=" << c.SeqStep << " ClearBlinks=" << c.ClearBlinks
          << " BounceStep=" << c.BounceStep << " BlinkMode=" << c.BlinkMode
          << " BounceColumn=" << c.BounceColumn << " TickColumn=" << c.TickColumn
          << " PianoPhase=" << c.PianoPhase << " BonusStep=" << c.BonusStep
          << " ZPhase=" << c.ZPhase << " PimboMissStep=" << c.PimboMissStep
          << " RunState=" << c.RunState << " Stage=" << c.Stage
          << " SoundOn=" << Bit(c.Sound.SoundOn) << " DragX=" << c.DragX << " DragY=" << c.DragY
          << " SplashPending=" << Bit(c.SplashPending);
    } else if (what == "lit") {
        o << "lit";
        for (const Segment& s : c.Segments.InStackingOrder()) {
            const auto name = s.Name();
            const bool holder = name.starts_with("Im_Num") && !name.starts_with("Im_NumPos");
            if (!s.Visible() || holder || name == "Im_Base" || name.starts_with("Puls_")) continue;
            o << ' ' << name;
        }
    } else if (what == "buttons") {
        o << "buttons";
        for (const char* name : {"Puls_Hit", "Puls_GameA", "Puls_GameB", "Puls_Time"})
            o << ' ' << name << '=' << (c.Segments[name].Visible() ? "shown" : "hidden");
    } else if (what == "readout") {
        o << "readout ";
        for (int p = 1; p <= 4; ++p) {
            const Segment& place = *c.Segments.DigitPos[p];
            char shown = '_';
            for (int d = 0; d <= 9 && place.Visible() && place.Picture(); ++d)
                if (place.Picture() == c.Segments.DigitSeg[d]->Picture()) shown = char('0' + d);
            o << shown;
        }
    } else if (what == "timers") {
        o << "timers";
        for (const auto& t : c.Clock.Timers())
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
