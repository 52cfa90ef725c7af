#include "device/recorder.h"

#include "device/device.h"
#include "device/report.h"
#include "device/script_names.h"
#include "game/key_codes.h"

#include <cstdio>
#include <utility>

namespace kb {
namespace {

constexpr Millis kDay = 24LL * 60 * 60 * 1000;
constexpr Millis kMinute = 60 * 1000;

// A code of no key the program knows: the replay's press of a key the device does not read,
// which stops a held key's repeat and does nothing else, as such a press did here.
constexpr int kUnreadKey = 254;

std::string KeyName(int code) {
    switch (code) {
    case vk::Control:
        return "ctrl";
    case vk::Left:
        return "left";
    case vk::Right:
        return "right";
    default:
        return std::to_string(kUnreadKey);
    }
}

const char* ButtonName(MouseButton b) {
    switch (b) {
    case MouseButton::Left:
        return "left";
    case MouseButton::Right:
        return "right";
    case MouseButton::Middle:
        break;
    }
    return "middle";
}

unsigned Bit(MouseButton b) {
    return 1u << static_cast<unsigned>(b);
}

Millis OfDay(Millis ms) {
    return ((ms % kDay) + kDay) % kDay;
}

std::string TimeText(Millis ms) {
    const TimeOfDay t = TimeOfDay::FromMilliseconds(ms);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", t.hour, t.minute, t.second,
                  t.millisecond);
    return text;
}

} // namespace

Recorder::Recorder(WallClock& outside, Sink sink) : outside_(outside), sink_(std::move(sink)) {}

Recorder::~Recorder() = default;

Millis Recorder::Now() const {
    return device_ ? device_->Timers().Now() : 0;
}

void Recorder::Start(Device& device) {
    device_ = &device;
    device.Record(this);
    Scheduler& timers = device.Clockwork();
    timers.afterRun = [this, before = std::move(timers.afterRun)](const Timer& t) {
        if (before) before(t);
        AfterRun();
    };
    const GameCore& core = device.Core();
    Emit("# Kerno (Brevo), a game recorded as it was played: kernobrevo-sim < FILE replays it,");
    Emit("# kernobrevo --replay FILE shows it. Best scores stored at the start: HiScoreA=" +
         std::to_string(core.HiScoreA) + " HiScoreB=" + std::to_string(core.HiScoreB));
    WaitUntil(Now());
    SetClock(outside_.Local().Milliseconds());
    KeyRepeatSet(device.Keys().RepeatSetting());
}

const std::vector<std::string>& Recorder::Finish() {
    if (finished_ || !device_) return report_;
    device_->Clockwork().BringToPresent();
    Write("print state");
    Write("print lit");
    finished_ = true;
    for (const char* what : {"state", "lit"}) report_.push_back(*Report(device_->Core(), what));
    return report_;
}

void Recorder::KeyRepeatSet(std::optional<GameKeys::Repeat> repeat) {
    if (!device_ || finished_) return;
    Write(repeat
              ? "autorepeat " + std::to_string(repeat->delay) + " " + std::to_string(repeat->every)
              : std::string("autorepeat off"));
}

void Recorder::Emit(const std::string& line) {
    sink_(line);
    readSinceLine_ = false;
    readingsEnd_.reset();
}

void Recorder::WaitUntil(Millis at) {
    if (at <= written_) return;
    const Millis from = written_;
    written_ = at;
    Emit("wait " + std::to_string(at - from));
}

void Recorder::Write(const std::string& line) {
    WaitUntil(Now());
    Emit(line);
}

void Recorder::SetClock(Millis msOfDay) {
    clockAt_ = OfDay(msOfDay);
    clockSetAt_ = written_;
    Emit("clock " + TimeText(clockAt_));
}

Millis Recorder::Replayed(Millis at) const {
    return OfDay(clockAt_ + at - clockSetAt_);
}

void Recorder::AfterRun() {
    if (!readInRun_) return;
    readInRun_ = false;
    readingsEnd_ = Now();
}

TimeOfDay Recorder::Read(Reading what, const TimeOfDay& outside) {
    if (!device_ || finished_) return outside;
    const Millis now = Now();
    const Millis read = outside.Milliseconds();
    // The clock shows the minute; a draw's seed is the millisecond.
    const bool differs =
        what == Reading::Utc ? read != Replayed(now) : read / kMinute != Replayed(now) / kMinute;
    if (differs) {
        if (inInput_) {
            // Before the input's own line, after the runs that brought the clock here.
            if (!readInInput_) {
                WaitUntil(now);
                SetClock(read);
            }
        } else if (!readInRun_) {
            // Before this run and after every reading made: after the last run that read the
            // clock, or the last line, and a run of an earlier millisecond than this one.
            const Millis after = readSinceLine_ ? readingsEnd_.value_or(now) : written_;
            if (now > after) {
                WaitUntil(after);
                SetClock(read - (now - written_));
            }
        }
    }
    readSinceLine_ = true;
    (inInput_ ? readInInput_ : readInRun_) = true;
    return TimeOfDay::FromMilliseconds(Replayed(now));
}

TimeOfDay Recorder::RecordedClock::Local() const {
    return r_.Read(Reading::Local, r_.outside_.Local());
}

TimeOfDay Recorder::RecordedClock::Utc() const {
    return r_.Read(Reading::Utc, r_.outside_.Utc());
}

void Recorder::RecordedClock::AwaitNextMillisecond() {
    r_.outside_.AwaitNextMillisecond();
}

// ---- Input ----------------------------------------------------------------------------------

Recorder::Input::Input(Recorder* recorder) : recorder_(recorder) {
    if (!recorder_ || recorder_->finished_ || !recorder_->device_) {
        recorder_ = nullptr;
        return;
    }
    recorder_->inInput_ = true;
    recorder_->readInInput_ = false;
}

Recorder::Input::~Input() {
    if (!recorder_) return;
    Recorder& r = *recorder_;
    r.inInput_ = false;
    for (const std::string& line : lines_) r.Write(line);
    // Readings made by an input that wrote nothing end with it.
    if (r.readSinceLine_ && !r.readInRun_) r.readingsEnd_ = r.Now();
}

void Recorder::Input::Line(std::string line) {
    if (recorder_) lines_.push_back(std::move(line));
}

void Recorder::Input::KeyDown(int code) {
    Line("key down " + KeyName(code));
}

void Recorder::Input::KeyUp(int code) {
    // Only the game's keys are held in the replay: another key's release is nothing there.
    if (IsGameKey(code)) Line("key up " + KeyName(code));
}

void Recorder::Input::KeyRepeat(int code) {
    Line("key repeat " + KeyName(code));
}

void Recorder::Input::MouseDown(std::string_view control, MouseButton button, int x, int y,
                                unsigned held) {
    if (!recorder_) return;
    Recorder& r = *recorder_;
    // A button the replay holds that is no longer held here was released where the window did
    // not see it (the desktop took over a drag): the replay lets go of it first.
    const unsigned stale = (r.mouseHeld_ & ~held) | (r.mouseHeld_ & Bit(button));
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (stale & Bit(b)) Line("mouse up " + r.capture_ + " " + ButtonName(b));
    r.mouseHeld_ &= ~stale;
    if (!r.mouseHeld_) r.capture_ = std::string(ScriptNameOfControl(control));
    r.mouseHeld_ |= Bit(button);
    Line("mouse down " + std::string(ScriptNameOfControl(control)) + " " + ButtonName(button) +
         " " + std::to_string(x) + " " + std::to_string(y));
}

void Recorder::Input::MouseUp(std::string_view control, MouseButton button) {
    if (!recorder_ || !(recorder_->mouseHeld_ & Bit(button))) return;
    recorder_->mouseHeld_ &= ~Bit(button);
    Line("mouse up " + std::string(ScriptNameOfControl(control)) + " " + ButtonName(button));
}

void Recorder::Input::Play(LauncherActions::SoundChoice choice) {
    using Choice = LauncherActions::SoundChoice;
    // The launcher's entries, as the script names them.
    const char* entry = choice == Choice::WindowsMM     ? "Windows MM"
                        : choice == Choice::DirectSound ? "DirectSound"
                                                        : "(no sound)";
    Line(std::string("select ") + entry);
    Line("play");
}

} // namespace kb
