#pragma once

#include "script/command.h"
#include "time/scheduler.h"
#include "time/virtual_wall_clock.h"

#include <QObject>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kb {

class Program;

// A recording (a script of the simulator's protocol), read whole before anything plays.
struct ReplayScript {
    struct Step {
        int line = 0;
        script::Command command;
    };
    std::vector<Step> steps;
    // The best scores stored when the game was recorded, as its heading says; 0 without one.
    int hiScoreA = 0;
    int hiScoreB = 0;

    // A line it cannot read is refused as the simulator refuses it: `error` says
    // "line N: REASON". A last line cut short (no newline after it) ends the recording.
    static std::optional<ReplayScript> Load(const std::string& path, std::string& error);
};

// Plays a recording on the program's device in real time, each command at its millisecond of
// the timers' clock after the runs of that millisecond, as the simulator's `wait` orders them:
// its timer is the last of the scheduler's. While it plays the keyboard and the mouse are
// ignored, all but Esc (it is the program's event filter); the `print` lines go to standard
// output. When the recording runs out the run ends as the recorded one did: the state it came to
// and its lit segments on standard error, and the program ends.
class ReplayPlayer final : public QObject {
public:
    ReplayPlayer(Program& program, VirtualWallClock& clock, ReplayScript script);
    // Plays the commands of the start, and the rest as their time comes.
    void Start();
    bool Playing() const { return next_ < script_.steps.size() || waitLeft_ > 0; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run();
    void End();
    // One function a command the replay acts on; the others (the desktop's own: the screen,
    // the trace, pictures, the zoom, the other menu items) change nothing of the game.
    void Do(const script::ClockCommand& c);
    void Do(const script::KeyCommand& c);
    void Do(const script::AutoRepeatCommand& c);
    void Do(const script::MouseCommand& c);
    void Do(const script::SelectCommand& c);
    void Do(const script::PlayCommand& c);
    void Do(const script::MenuCommand& c);
    void Do(const script::PrintCommand& c);
    void Do(const script::WaitCommand& c);
    template <typename Other> void Do(const Other&) {}

    Program& program_;
    VirtualWallClock& clock_;
    ReplayScript script_;
    std::size_t next_ = 0;
    Timer& timer_;
    Millis waitLeft_ = 0;
    bool ended_ = false;
};

} // namespace kb
