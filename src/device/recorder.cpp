#include "device/recorder.h"

#include "device/device.h"
#include "device/report.h"
#include "game/key_codes.h"
#include "script/recording_lines.h"

#include <utility>

namespace kb {
namespace {

constexpr Millis kDay = 24LL * 60 * 60 * 1000;
constexpr Millis kMinute = 60 * 1000;

unsigned Bit(MouseButton b) {
    return 1u << static_cast<unsigned>(b);
}

Millis OfDay(Millis ms) {
    return ((ms % kDay) + kDay) % kDay;
}

} // namespace

Recorder::Recorder(WallClock& outside, Sink sink) : outside_(outside), sink_(std::move(sink)) {}

Recorder::~Recorder() = default;

Millis Recorder::Now() const {
    return device_ ? device_->Timers().Now() : 0;
}

void Recorder::Start(Device& device) {
    device_ = &device;
    device.Watch(this);
    // Its replay runs every timer at its own millisecond.
    device.RunEachAtItsMillisecond();
    Scheduler& timers = device.Clockwork();
    timers.afterRun = [this, before = std::move(timers.afterRun)](const Timer& t) {
        if (before) before(t);
        AfterRun();
    };
    const GameCore& core = device.Core();
    for (const std::string& line : script::lines::Heading(core.HiScoreA, core.HiScoreB)) Emit(line);
    WaitUntil(Now());
    SetClock(outside_.Local().Milliseconds());
    KeyRepeatSet(device.Keys().RepeatSetting());
}

const std::vector<std::string>& Recorder::Finish() {
    if (finished_ || !device_) return report_;
    device_->Clockwork().BringToPresent();
    for (const char* line : script::lines::kClosing) Write(line);
    finished_ = true;
    for (const char* what : {"state", "lit"}) report_.push_back(*Report(device_->Core(), what));
    return report_;
}

std::vector<std::string> Recorder::ClosingLines() const {
    std::vector<std::string> lines;
    if (finished_ || !device_) return lines;
    if (Now() > written_) lines.push_back(script::lines::Wait(Now() - written_));
    lines.insert(lines.end(), script::lines::kClosing.begin(), script::lines::kClosing.end());
    return lines;
}

void Recorder::KeyRepeatSet(std::optional<GameKeys::Repeat> repeat) {
    if (!device_ || finished_) return;
    Write(script::lines::AutoRepeat(repeat ? std::optional(std::pair(repeat->delay, repeat->every))
                                           : std::nullopt));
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
    Emit(script::lines::Wait(at - from));
}

void Recorder::Write(const std::string& line) {
    WaitUntil(Now());
    Emit(line);
}

void Recorder::SetClock(Millis msOfDay) {
    clockAt_ = OfDay(msOfDay);
    clockSetAt_ = written_;
    Emit(script::lines::Clock(TimeOfDay::FromMilliseconds(clockAt_)));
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

void Recorder::Begin() {
    inInput_ = device_ && !finished_;
    readInInput_ = false;
    lines_.clear();
}

void Recorder::Done() {
    if (!inInput_) return;
    inInput_ = false;
    for (const std::string& line : lines_) Write(line);
    lines_.clear();
    // Readings made by an input that wrote nothing end with it.
    if (readSinceLine_ && !readInRun_) readingsEnd_ = Now();
}

void Recorder::KeyDown(int code) {
    if (inInput_) lines_.push_back(script::lines::KeyDown(code));
}

void Recorder::KeyUp(int code) {
    // Only the game's keys are held in the replay: another key's release is nothing there.
    if (inInput_ && IsGameKey(code)) lines_.push_back(script::lines::KeyUp(code));
}

void Recorder::KeyRepeat(int code) {
    if (inInput_) lines_.push_back(script::lines::KeyRepeat(code));
}

void Recorder::MouseDown(std::string_view control, MouseButton button, int x, int y,
                         unsigned held) {
    if (!inInput_) return;
    // A button the replay holds that is no longer held here was released where the window did
    // not see it (the desktop took over a drag): the replay lets go of it first.
    const unsigned stale = (mouseHeld_ & ~held) | (mouseHeld_ & Bit(button));
    for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
        if (stale & Bit(b)) lines_.push_back(script::lines::MouseUp(capture_, b));
    mouseHeld_ &= ~stale;
    const std::string name(script::ScriptNameOfControl(control));
    if (!mouseHeld_) capture_ = name;
    mouseHeld_ |= Bit(button);
    lines_.push_back(script::lines::MouseDown(control, button, x, y));
}

void Recorder::MouseUp(std::string_view control, MouseButton button) {
    if (!inInput_ || !(mouseHeld_ & Bit(button))) return;
    mouseHeld_ &= ~Bit(button);
    lines_.push_back(script::lines::MouseUp(script::ScriptNameOfControl(control), button));
}

void Recorder::Play(LauncherActions::SoundChoice choice) {
    if (!inInput_) return;
    // The launcher's entries stand in the order of its choices.
    lines_.push_back(script::lines::Select(static_cast<script::SoundEntry>(choice)));
    lines_.push_back(script::lines::Play());
}

void Recorder::ResetHiscores() {
    if (inInput_) lines_.push_back(script::lines::Menu(script::MenuItem::Hiscore));
}

} // namespace kb
