#include "app/replay_player.h"

#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_form.h"
#include "device/hotspots.h"
#include "device/report.h"
#include "device/script_names.h"
#include "game/key_codes.h"
#include "sim/script_words.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcutEvent>

#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <set>

namespace kb {
namespace {

using script::Number;

using script::kMaxWait;

std::optional<MouseButton> ButtonNamed(const std::string& name) {
    if (name == "left") return MouseButton::Left;
    if (name == "right") return MouseButton::Right;
    if (name == "middle") return MouseButton::Middle;
    return std::nullopt;
}

// The code a key name gives the device: the game's keys and the letters and digits by their
// own codes, any other key as one the device does not know.
std::optional<int> KeyCode(const std::string& name) {
    const auto code = script::KeyCodeOf(name);
    if (!code) return std::nullopt;
    const int c = *code;
    if (IsGameKey(c) || c == vk::Escape || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z'))
        return c;
    return -1;
}

// What a command of the protocol must look like; none for a line that reads.
std::optional<std::string> Check(const std::vector<std::string>& w, const std::string& rest) {
    const std::string& c = w[0];
    const std::size_t n = w.size() - 1;
    if (c == "clock")
        return n == 1 && script::ParseTimeOfDay(w[1])
                   ? std::nullopt
                   : std::optional<std::string>("clock takes HH:MM:SS.mmm");
    if (c == "wait")
        return n == 1 && Number(w[1], 0, kMaxWait)
                   ? std::nullopt
                   : std::optional<std::string>(
                         "wait takes a number of milliseconds from 0 to 10^12");
    if (c == "key") {
        if (n != 2 || (w[1] != "down" && w[1] != "up" && w[1] != "repeat"))
            return "key takes down, up or repeat and a key";
        if (!KeyCode(w[2])) return "no key " + w[2];
        return std::nullopt;
    }
    if (c == "autorepeat") {
        constexpr long long kLongest = std::numeric_limits<int>::max();
        if ((n == 1 && w[1] == "off") ||
            (n == 2 && Number(w[1], 1, kLongest) && Number(w[2], 1, kLongest)))
            return std::nullopt;
        return "autorepeat takes a delay and a period in ms, or off";
    }
    if (c == "mouse") {
        if (n < 2) return "mouse takes down, up or move and a control";
        if (!ControlOfScriptName(w[2])) return "no control " + w[2];
        if (w[1] == "move") return std::nullopt;
        if (w[1] != "down" && w[1] != "up") return "mouse takes down, up or move";
        if (n != 2 && n != 3 && n != 5)
            return "mouse " + w[1] + " takes a control, a button and a point";
        if (n >= 3 && !ButtonNamed(w[3])) return "no mouse button " + w[3];
        if (n == 5 && (!Number(w[4], -1'000'000'000, 1'000'000'000) ||
                       !Number(w[5], -1'000'000'000, 1'000'000'000)))
            return "not a point: " + w[4] + " " + w[5];
        return std::nullopt;
    }
    if (c == "select")
        return rest.empty() ? "select takes the text of an entry" : std::optional<std::string>();
    if (c == "play")
        return n == 0 ? std::nullopt : std::optional<std::string>("play takes nothing");
    if (c == "menu" || c == "print" || c == "screen" || c == "trace" || c == "shot" || c == "zoom")
        return n >= 1 ? std::nullopt : std::optional<std::string>(c + " takes a word");
    return "unknown command " + c;
}

} // namespace

std::optional<ReplayScript> ReplayScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    ReplayScript s;
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        const std::string line = raw.substr(0, raw.find_last_not_of(" \t\r\n\v\f") + 1);
        const std::vector<std::string> words = script::Words(line);
        if (words.empty()) continue;
        if (words[0][0] == '#') {
            // The recorder's heading names the best scores stored then.
            for (const std::string& w : words)
                for (auto [name, into] :
                     {std::pair{"HiScoreA=", &s.hiScoreA}, std::pair{"HiScoreB=", &s.hiScoreB}})
                    if (w.starts_with(name))
                        if (const auto v = Number(w.substr(std::string(name).size()),
                                                  std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()))
                            *into = static_cast<int>(*v);
            continue;
        }
        const std::string rest = script::Rest(line);
        if (const auto bad = Check(words, rest)) {
            error = "line " + std::to_string(number) + ": " + *bad;
            return std::nullopt;
        }
        s.commands.push_back({number, words, rest});
    }
    return s;
}

ReplayPlayer::ReplayPlayer(Program& program, VirtualWallClock& clock, ReplayScript script)
    : program_(program), clock_(clock), script_(std::move(script)),
      timer_(program.Timers().Add("Replay", 1, [this] { Run(); })) {}

void ReplayPlayer::Start() {
    // As in the simulator, no repeats until the recording asks for them.
    program_.Device().SetKeyRepeat(std::nullopt);
    Run();
}

void ReplayPlayer::Run() {
    timer_.SetEnabled(false);
    while (Playing() || waitLeft_ > 0) {
        if (waitLeft_ > 0) {
            const Millis step = std::min<Millis>(waitLeft_, std::numeric_limits<int>::max());
            waitLeft_ -= step;
            timer_.SetInterval(static_cast<int>(step));
            timer_.SetEnabled(true);
            return;
        }
        const ReplayScript::Command& c = script_.commands[next_++];
        if (c.words[0] == "wait")
            waitLeft_ = *Number(c.words[1], 0, kMaxWait);
        else
            Do(c);
        program_.Form1().Settle();
        if (program_.Form1().Closed()) return;
    }
}

void ReplayPlayer::Do(const ReplayScript::Command& c) {
    const std::vector<std::string>& w = c.words;
    Device& device = program_.Device();
    if (w[0] == "clock") {
        clock_.Set(*script::ParseTimeOfDay(w[1]));
    } else if (w[0] == "key") {
        const int code = *KeyCode(w[2]);
        if (code == vk::Escape) {
            device.Exit();
        } else if (w[1] == "down") {
            device.KeyDown(code, 0);
        } else if (w[1] == "up") {
            if (code >= 0) device.KeyUp(code, 0);
        } else {
            device.KeyRepeat(code);
        }
    } else if (w[0] == "autorepeat") {
        if (w[1] == "off")
            device.SetKeyRepeat(std::nullopt);
        else
            device.SetKeyRepeat(GameKeys::Repeat{static_cast<int>(*Number(w[1], 1, 1LL << 31)),
                                                 static_cast<int>(*Number(w[2], 1, 1LL << 31))});
    } else if (w[0] == "mouse") {
        Mouse(w);
    } else if (w[0] == "select") {
        TSplashForm& splash = program_.SplashForm();
        const int index = splash.CB_Sound->findText(QString::fromStdString(c.rest),
                                                    Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (index >= 0) {
            splash.CB_Sound->setCurrentIndex(index);
            splash.CB_SoundChange();
        }
    } else if (w[0] == "play") {
        if (program_.SplashForm().Puls_Play->isEnabled()) program_.SplashForm().Puls_PlayClick();
    } else if (w[0] == "menu" && w[1] == "hiscore") {
        // The menu takes the keyboard before its item acts.
        device.ReleaseKeys();
        program_.SplashForm().PM_8HiscoreClick();
    } else if (w[0] == "menu" && w[1] == "exit") {
        device.Exit();
    } else if (w[0] == "print") {
        if (const auto report = Report(device.Core(), w[1])) {
            std::fprintf(stdout, "%s\n", report->c_str());
            std::fflush(stdout);
        }
    }
}

void ReplayPlayer::Mouse(const std::vector<std::string>& w) {
    if (w[1] == "move") return;
    const std::string_view control = *ControlOfScriptName(w[2]);
    const MouseButton button = w.size() > 3 ? *ButtonNamed(w[3]) : MouseButton::Left;
    Point at{329 / 2, 580 / 2};
    for (const HotspotSpec& spec : Hotspots())
        if (spec.name == control) at = {spec.box.w / 2, spec.box.h / 2};
    if (w.size() == 6)
        at = {static_cast<int>(*Number(w[4], -1'000'000'000, 1'000'000'000)),
              static_cast<int>(*Number(w[5], -1'000'000'000, 1'000'000'000))};
    const MouseButtons bit = ButtonBit(button);
    // A replay moves no window and opens no menu.
    if (w[1] == "down") {
        if (held_ & bit) return;
        held_ |= bit;
        program_.Device().MouseDown(control, button, at, static_cast<MouseButtons>(held_));
    } else if (held_ & bit) {
        held_ &= ~bit;
        program_.Device().MouseUp(control, button, static_cast<MouseButtons>(held_));
    }
}

bool ReplayPlayer::eventFilter(QObject* watched, QEvent* event) {
    if (!Playing()) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
        return static_cast<QKeyEvent*>(event)->key() != Qt::Key_Escape;
    case QEvent::Shortcut:
        return static_cast<QShortcutEvent*>(event)->key() != QKeySequence(Qt::Key_Escape);
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
        return true;
    case QEvent::FocusOut:
        // The keys the recording holds stay held when the keyboard goes elsewhere.
        return watched == &program_.Form1();
    default:
        return QObject::eventFilter(watched, event);
    }
}

} // namespace kb
