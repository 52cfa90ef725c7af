#pragma once

#include "time/scheduler.h"
#include "time/virtual_wall_clock.h"

#include <QObject>

#include <optional>
#include <string>
#include <vector>

namespace kb {

class Program;

// A recording (a script of the simulator's protocol), read whole before anything plays.
struct ReplayScript {
    struct Command {
        int line = 0;
        std::vector<std::string> words;
        std::string rest; // what follows the command word, for `select`
    };
    std::vector<Command> commands;
    // The best scores stored when the game was recorded, as its heading says; 0 without one.
    int hiScoreA = 0;
    int hiScoreB = 0;

    // A line it cannot read is refused as the simulator refuses it: `error` says
    // "line N: REASON".
    static std::optional<ReplayScript> Load(const std::string& path, std::string& error);
};

// Plays a recording on the program's device in real time, each command at its millisecond of
// the timers' clock after the runs of that millisecond, as the simulator's `wait` orders them:
// its timer is the last of the scheduler's. While it plays the keyboard and the mouse are
// ignored, all but Esc (it is the program's event filter); the `print` lines go to standard
// output.
class ReplayPlayer final : public QObject {
public:
    ReplayPlayer(Program& program, VirtualWallClock& clock, ReplayScript script);
    // Plays the commands of the start, and the rest as their time comes.
    void Start();
    bool Playing() const { return next_ < script_.commands.size(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Run();
    void Do(const ReplayScript::Command& c);
    void Mouse(const std::vector<std::string>& w);

    Program& program_;
    VirtualWallClock& clock_;
    ReplayScript script_;
    std::size_t next_ = 0;
    Timer& timer_;
    Millis waitLeft_ = 0;
    unsigned held_ = 0;
};

} // namespace kb
