#pragma once

#include "fake_sound_library.h"
#include "memory_store.h"
#include "synthetic_pictures.h"

#include "game/game_core.h"
#include "time/scheduler.h"
#include "time/virtual_wall_clock.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kb::test {

// The rig's clock as the game sees it: it counts the readings of the UTC time, each of which is
// one clock-seeded draw.
class DrawCountingClock final : public WallClock {
public:
    explicit DrawCountingClock(WallClock& inner) : inner_(inner) {}
    TimeOfDay Local() const override { return inner_.Local(); }
    TimeOfDay Utc() const override {
        ++utcReads;
        return inner_.Utc();
    }
    void AwaitNextMillisecond() override { inner_.AwaitNextMillisecond(); }

    mutable int utcReads = 0;

private:
    WallClock& inner_;
};

// A GameCore on the virtual clock, built as the device builds it (the reset state), with
// sound on and every sample loaded: a test drives it through its operations, lets time run with
// advance(), and reads back the trace of timer runs and sound calls and the lit segments.
class GameRig {
public:
    // Stored values are read at creation, as at start-up.
    explicit GameRig(const std::vector<std::pair<std::string, int>>& stored = {},
                     bool soundOn = true);
    GameRig(const GameRig&) = delete;
    GameRig& operator=(const GameRig&) = delete;

    // Virtual time runs `ms` milliseconds: every timer run that falls due, each on its own
    // millisecond.
    void advance(Millis ms);
    Millis now() const { return timers.Now(); }

    // The front panel with the left button, press then release.
    void click(void (GameCore::*press)(MouseButton), void (GameCore::*release)(MouseButton));
    void clickGameA() { click(&GameCore::Puls_GameAMouseDown, &GameCore::Puls_GameAMouseUp); }
    void clickGameB() { click(&GameCore::Puls_GameBMouseDown, &GameCore::Puls_GameBMouseUp); }
    void clickTime() { click(&GameCore::Puls_TimeMouseDown, &GameCore::Puls_TimeMouseUp); }
    void clickACL() { click(&GameCore::Sh_ACLMouseDown, &GameCore::Sh_ACLMouseUp); }
    // Starts Game A or B and runs the intro to its end: play runs, the dog on platform 2.
    void startGame(bool gameA);
    // A key pressed and released at once.
    void tap(int virtualKey);

    // Every timer run ("timer @T NAME") and sound call ("sound @T PlaySound -1 Note4") since the
    // last take, in order.
    std::vector<std::string> takeTrace();
    // Only the sound calls, without their times ("PlaySound -1 Note4").
    std::vector<std::string> takeSounds();

    // The lit segments as the simulator prints them: not the device picture, the digit holders
    // or the button pictures.
    std::set<std::string> lit() const;
    bool isLit(std::string_view name) const { return core.Segments[name].Visible(); }
    // The readout as four characters, '_' for a place that shows nothing.
    std::string readout() const;
    // The lit notes of the field, "c,r" for column c and row r.
    std::set<std::string> notes() const;

    // Where the field is set by hand (a state play cannot reach): notes at "c,r".
    void setNotes(const std::set<std::string>& lit);

    // The enabled timers, "Name/interval".
    std::set<std::string> timersOn() const;
    // The digit picture each place holds, '_' for none, whether or not the place is visible.
    std::string digits() const;
    // The clock-seeded draws made so far.
    int draws() const { return drawClock.utcReads; }
    // Sets the clock so that the draws over 0..n-1 made `in` ms from now, and one in each
    // millisecond after that, give values that satisfy `want` in turn; throws when no reading
    // fits.
    using DrawWanted = std::function<bool(std::uint32_t)>;
    void forceDraws(Millis in, std::uint32_t n, const std::vector<DrawWanted>& want);

    Scheduler timers;
    VirtualWallClock clock{&timers};
    DrawCountingClock drawClock{clock};
    FakeSoundLibrary sound{true};
    SampleBank bank{sound};
    MemoryStore store;
    GameCore core;

private:
    std::vector<std::string> trace_;
};

} // namespace kb::test
