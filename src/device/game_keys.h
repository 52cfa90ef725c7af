#pragma once

#include "time/scheduler.h"

#include <functional>
#include <map>
#include <optional>
#include <set>

namespace kb {

// The keyboard as the game expects it, the same on every platform: one key-down a press, one
// key-up a release, and further key-downs while a key is held. The platform's own repeats are
// not used (X11 gives none for CTRL, and Wayland stamps them all with the first press's time):
// the game key pressed last repeats on the timers' clock, after any timer run due in the same
// millisecond. A later press or its release stops it, and no other held key takes over.
class GameKeys {
public:
    struct Repeat {
        int delay; // ms from the press to the first repeat
        int every; // ms between repeats
    };
    // Where the desktop's repeat is not known (and on the page): the usual delay, and 30 a second.
    static constexpr Repeat kUsualRepeat{500, 33};

    // Adds its repeat timer to `timers`, after those already there.
    GameKeys(Scheduler& timers, std::function<void(int)> keyDown, std::function<void(int)> keyUp);
    GameKeys(const GameKeys&) = delete;
    GameKeys& operator=(const GameKeys&) = delete;

    // For presses from now on; none, no repeats.
    void SetRepeat(std::optional<Repeat> repeat) { repeat_ = repeat; }
    std::optional<Repeat> RepeatSetting() const { return repeat_; }

    // A press or release of virtual key `code` by physical key `physical`. Two physical keys
    // with one code (both CTRL keys) hold the code down while either is held. A source that
    // does not tell physical keys apart passes the same value each time: then every press is a
    // key-down of its own. A code of no key the device knows is -1. Each says whether it did
    // anything: a press stops a repeat at least, a release gives a key-up.
    bool Press(int code, unsigned physical);
    bool Release(int code, unsigned physical);
    // One repeated key-down of a held key, as the repeat timer makes it; a plain press of a key
    // not held.
    void RepeatOnce(int code);
    // The keyboard went to another window: every held key is released, and a key still held
    // when it comes back does nothing until it is pressed again.
    void ReleaseAll();

    bool Held(int code) const { return held_.contains(code); }
    const Timer& RepeatTimer() const { return repeatTimer_; }

private:
    void RepeatDue();

    std::function<void(int)> keyDown_;
    std::function<void(int)> keyUp_;
    std::optional<Repeat> repeat_;
    std::map<int, std::set<unsigned>> held_;
    Timer& repeatTimer_;
    int repeating_ = -1;
    int every_ = 0;
};

} // namespace kb
