#include "app/replay_player.h"

#include "app/main_window.h"
#include "app/program.h"
#include "app/splash_form.h"
#include "device/device_geometry.h"
#include "device/report.h"
#include "game/key_codes.h"
#include "script/errors.h"
#include "script/line.h"
#include "script/numbers.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcutEvent>

#include <cstdio>
#include <fstream>
#include <limits>

namespace kb {
namespace {

// The code a key gives the device: the game's keys and the letters and digits by their own
// codes, any other key as one the device does not know.
int DeviceCodeOf(int code) {
    if (IsGameKey(code) || code == vk::Escape || (code >= '0' && code <= '9') ||
        (code >= 'A' && code <= 'Z'))
        return code;
    return -1;
}

// Where the recording stands after the lines read so far: its clock (the sum of its waits),
// and the mouse buttons it holds.
struct Played {
    long long clock = 0;
    MouseButtons held = 0;
};

// What a line refuses for the run the recording describes, beyond how it reads: a wait past the
// clock's end, a press of a mouse button the recording holds already.
std::optional<std::string> Refusal(const script::Command& command, Played& played) {
    if (const auto* wait = std::get_if<script::WaitCommand>(&command)) {
        if (played.clock + wait->ms > script::kMaxClock) return script::refusal::WaitPastClock();
        played.clock += wait->ms;
        return std::nullopt;
    }
    MouseButtons& held = played.held;
    const auto* mouse = std::get_if<script::MouseCommand>(&command);
    if (!mouse || mouse->action == script::MouseCommand::Action::Move) return std::nullopt;
    const MouseButtons bit = ButtonBit(mouse->button);
    if (mouse->action == script::MouseCommand::Action::Up) {
        held &= static_cast<MouseButtons>(~bit);
        return std::nullopt;
    }
    if (held & bit)
        return script::refusal::ButtonHeldAlready(
            std::string(script::NameOfMouseButton(mouse->button)));
    held |= bit;
    return std::nullopt;
}

} // namespace

std::optional<ReplayScript> ReplayScript::Load(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    ReplayScript s;
    Played played;
    script::LineSource source;
    std::string raw;
    int number = 0;
    while (source.Next(in, raw, number)) {
        const auto line = script::ReadLine(raw);
        if (!line) {
            // The recorder's heading names the best scores stored then.
            s.hiScoreA = script::HeadingValue(raw, "HiScoreA").value_or(s.hiScoreA);
            s.hiScoreB = script::HeadingValue(raw, "HiScoreB").value_or(s.hiScoreB);
            continue;
        }
        auto parsed = script::Parse(*line);
        std::optional<std::string> bad;
        if (const auto* refused = std::get_if<std::string>(&parsed))
            bad = *refused;
        else
            bad = Refusal(std::get<script::Command>(parsed), played);
        if (bad) {
            error = "line " + std::to_string(number) + ": " + *bad;
            return std::nullopt;
        }
        s.steps.push_back({number, std::move(std::get<script::Command>(parsed))});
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
    while (Playing()) {
        if (waitLeft_ > 0) {
            const Millis step = std::min<Millis>(waitLeft_, std::numeric_limits<int>::max());
            waitLeft_ -= step;
            timer_.SetInterval(static_cast<int>(step));
            timer_.SetEnabled(true);
            return;
        }
        std::visit([this](const auto& command) { Do(command); }, script_.steps[next_++].command);
        program_.Form1().Settle();
        // The recording's own Exit: the recorded run ended there.
        if (program_.Form1().Closed()) break;
    }
    End();
}

void ReplayPlayer::End() {
    if (ended_) return;
    ended_ = true;
    // As the recorded run ended: its state and its lit segments on standard error, as the
    // recording program printed them, and the program ends.
    for (const char* what : {"state", "lit"})
        std::fprintf(stderr, "%s\n", Report(program_.Device().Core(), what)->c_str());
    std::fflush(stderr);
    if (!program_.Form1().Closed()) program_.Device().Exit();
}

void ReplayPlayer::Do(const script::WaitCommand& c) {
    waitLeft_ = c.ms;
}

void ReplayPlayer::Do(const script::ClockCommand& c) {
    clock_.Set(c.time);
}

void ReplayPlayer::Do(const script::KeyCommand& c) {
    Device& device = program_.Device();
    const int code = DeviceCodeOf(c.code);
    using Action = script::KeyCommand::Action;
    if (code == vk::Escape) {
        device.Exit();
        return;
    }
    switch (c.action) {
    case Action::Down:
        device.KeyDown(code, 0);
        break;
    case Action::Up:
        if (code >= 0) device.KeyUp(code, 0);
        break;
    case Action::Repeat:
        device.KeyRepeat(code);
        break;
    }
}

void ReplayPlayer::Do(const script::AutoRepeatCommand& c) {
    if (!c.timing)
        program_.Device().SetKeyRepeat(std::nullopt);
    else
        program_.Device().SetKeyRepeat(GameKeys::Repeat{c.timing->delay, c.timing->every});
}

void ReplayPlayer::Do(const script::MouseCommand& c) {
    if (c.action == script::MouseCommand::Action::Move) return;
    Device& device = program_.Device();
    const device_geometry::Middle middle = device_geometry::MiddleOf(c.hotspot);
    const Point at = c.point ? Point{static_cast<int>(c.point->x), static_cast<int>(c.point->y)}
                             : Point{middle.x, middle.y};
    const MouseButtons bit = ButtonBit(c.button);
    // A replay moves no window and opens no menu.
    if (c.action == script::MouseCommand::Action::Down)
        device.MouseDown(c.hotspot, c.button, at, device.MouseHeld() | bit);
    else if (device.MouseButtonHeld(c.button))
        device.MouseUp(c.hotspot, c.button, static_cast<MouseButtons>(device.MouseHeld() & ~bit));
}

void ReplayPlayer::Do(const script::SelectCommand& c) {
    TSplashForm& splash = program_.SplashForm();
    const int index = splash.CB_Sound->findText(QString::fromStdString(c.text),
                                                Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    splash.CB_Sound->setCurrentIndex(index);
    splash.CB_SoundChange();
}

void ReplayPlayer::Do(const script::PlayCommand&) {
    if (program_.SplashForm().Puls_Play->isEnabled()) program_.SplashForm().Puls_PlayClick();
}

void ReplayPlayer::Do(const script::MenuCommand& c) {
    Device& device = program_.Device();
    if (c.item == script::MenuItem::Hiscore) {
        // The menu takes the keyboard before its item acts.
        device.ReleaseKeys();
        program_.SplashForm().PM_8HiscoreClick();
    } else if (c.item == script::MenuItem::Exit) {
        device.Exit();
    }
}

void ReplayPlayer::Do(const script::PrintCommand& c) {
    if (const auto report = Report(program_.Device().Core(), c.what)) {
        std::fprintf(stdout, "%s\n", report->c_str());
        std::fflush(stdout);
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
