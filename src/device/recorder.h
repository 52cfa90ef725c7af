#pragma once

#include "device/input_watcher.h"
#include "time/scheduler.h"
#include "time/wall_clock.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

class Device;

// Writes a run of the device as it happens, as a script of the simulator's protocol that
// replays it to the same state: the time of day at the start, the key repeat in force, the
// sound choice and PLAY, every key and mouse press and release at the millisecond of the
// timers' clock it was handled at, and the closing `print state` and `print lit`.
//
// Input is written after the timer runs of its millisecond, as the simulator's `wait` puts it:
// on the device it comes after them too, since input brings the clock to the present first
// (and a driver that records runs every timer at its own millisecond, as `wait` does).
//
// The device reads the time of day through Clock(), which answers exactly what the replay's
// clock will read. Wherever a `clock` line can still come between the last reading and this
// one, it is the outside clock's reading, and the line is written when the replay's clock would
// read otherwise (a draw's seed to the millisecond, the clock shown to the minute); where none
// can (a second reading within one timer run), it is the replay's clock, which then differs from
// the outside one by the millisecond or so that passed since.
class Recorder final : public InputWatcher {
public:
    // Takes each line as it is made, without its newline; it should reach the file at once.
    using Sink = std::function<void(const std::string& line)>;

    Recorder(WallClock& outside, Sink sink);
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    ~Recorder() override;

    // The time of day the device is to be given.
    WallClock& Clock() { return clock_; }
    // From now on `device` is recorded; the heading lines are written.
    void Start(Device& device);
    // The closing lines, once the device has ended; the two lines its replay prints.
    const std::vector<std::string>& Finish();
    // The lines Finish would close the script with now, while the recording goes on: with the
    // lines written so far, a script that replays the run up to the present (the timers'
    // present: a real-time driver brings them there first). None once finished.
    std::vector<std::string> ClosingLines() const;
    const std::vector<std::string>& FinalReport() const { return report_; }
    bool Finished() const { return finished_; }

    // ---- InputWatcher: an operation's lines are written when it is done, after any `clock`
    // line its readings need.
    void Begin() override;
    void Done() override;
    void KeyDown(int code) override;
    void KeyUp(int code) override;
    void KeyRepeat(int code) override;
    void MouseDown(std::string_view control, MouseButton button, int x, int y,
                   unsigned held) override;
    void MouseUp(std::string_view control, MouseButton button) override;
    void Play(LauncherActions::SoundChoice choice) override;
    void ResetHiscores() override;
    void KeyRepeatSet(std::optional<GameKeys::Repeat> repeat) override;
    void Closing() override { Finish(); }

private:
    class RecordedClock final : public WallClock {
    public:
        explicit RecordedClock(Recorder& r) : r_(r) {}
        TimeOfDay Local() const override;
        TimeOfDay Utc() const override;
        void AwaitNextMillisecond() override;

    private:
        Recorder& r_;
    };
    enum class Reading { Local, Utc };

    TimeOfDay Read(Reading what, const TimeOfDay& outside);
    // What the replay's clock reads at `at`, in ms of the day.
    Millis Replayed(Millis at) const;
    // A line at the timers' present: the `wait` that brings the replay there first.
    void Write(const std::string& line);
    void WaitUntil(Millis at);
    void Emit(const std::string& line);
    void SetClock(Millis msOfDay);
    void AfterRun();
    Millis Now() const;

    WallClock& outside_;
    Sink sink_;
    RecordedClock clock_{*this};
    Device* device_ = nullptr;
    bool finished_ = false;
    std::vector<std::string> report_;

    // Where the replay stands after the lines written so far: its timers' time, and its clock's
    // reading (`clockAt_` ms of the day at `clockSetAt_`).
    Millis written_ = 0;
    Millis clockAt_ = 0;
    Millis clockSetAt_ = 0;
    // The clock has been read since the last line. A line written now would come before those
    // readings; `readingsEnd_` is the time at which the last timer run that read it ended.
    bool readSinceLine_ = false;
    std::optional<Millis> readingsEnd_;
    bool readInRun_ = false;
    bool inInput_ = false;
    bool readInInput_ = false;
    // The lines of the input operation under way.
    std::vector<std::string> lines_;
    // The mouse buttons the replay holds, and the control that took the first of them.
    unsigned mouseHeld_ = 0;
    std::string capture_;
};

} // namespace kb
