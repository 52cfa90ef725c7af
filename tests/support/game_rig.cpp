/*
 * Runs a whole GameCore on virtual time for the tests and records what it does. Construction fills
 * the store, hooks the trace into the scheduler and the fake sound library, and only then lets the
 * core create its state and the bank load its samples. From there a test presses buttons or keys,
 * moves time on with advance() and takes the trace, which empties it. Lit segments, digits and
 * timers are read straight from the core instead.
 */
#include "game_rig.h"

#include "game/clock_seeded_draw.h"

#include <stdexcept>

namespace kb::test {

GameRig::GameRig(const std::vector<std::pair<std::string, int>>& stored, bool soundOn)
    : core(SyntheticPictures(), bank, drawClock, timers) {
    // Set bypasses the store's write log, so `writes` and `written` show nothing of this seeding.
    // It has to come before FormCreate, which reads the values.
    for (const auto& [name, value] : stored) store.Set(name, value);
    timers.onRun = [this](const Timer& t) {
        trace_.push_back("timer @" + std::to_string(timers.Now()) + " " + std::string(t.Name()));
    };
    sound.onCall = [this](const std::string& call) {
        trace_.push_back("sound @" + std::to_string(timers.Now()) + " " + call);
    };
    core.FormCreate(store);
    if (soundOn) {
        bank.SoundOn = true;
        bank.CaricaSuoni(1, [] {});
    }
    // Lines from creation and sample loading are dropped, so the first take begins with what the
    // test itself causes.
    trace_.clear();
}

void GameRig::advance(Millis ms) {
    timers.AdvanceTo(timers.Now() + ms);
}

void GameRig::click(void (GameCore::*press)(MouseButton), void (GameCore::*release)(MouseButton)) {
    (core.*press)(MouseButton::Left);
    (core.*release)(MouseButton::Left);
}

void GameRig::startGame(bool gameA) {
    if (gameA)
        clickGameA();
    else
        clickGameB();
    // The intro's fourteen steps take 6671 ms from the release.
    advance(6671);
}

void GameRig::tap(int virtualKey) {
    core.FormKeyDown(virtualKey);
    core.FormKeyUp(virtualKey);
}

std::vector<std::string> GameRig::takeTrace() {
    std::vector<std::string> t;
    t.swap(trace_);
    return t;
}

// Takes the whole trace, so the timer lines gathered since the last take are lost too.
std::vector<std::string> GameRig::takeSounds() {
    std::vector<std::string> sounds;
    // "sound @" fills positions 0 to 6, so the search from 7 skips the time: "sound @250 StopSound
    // -1" gives "StopSound -1".
    for (const std::string& line : takeTrace())
        if (line.starts_with("sound @")) sounds.push_back(line.substr(line.find(' ', 7) + 1));
    return sounds;
}

std::set<std::string> GameRig::lit() const {
    std::set<std::string> names;
    for (std::string_view name : core.Segments.LitOnScreen()) names.insert(std::string(name));
    return names;
}

std::string GameRig::readout() const {
    return core.Segments.Digits(/*shownOnly=*/true);
}

std::string GameRig::digits() const {
    return core.Segments.Digits(/*shownOnly=*/false);
}

std::set<std::string> GameRig::timersOn() const {
    std::set<std::string> on;
    for (const Timer* t : core.GameTimers())
        if (t->Enabled()) on.insert(std::string(t->Name()) + "/" + std::to_string(t->Interval()));
    return on;
}

// Tries each reading as the time of the first draw and sets the clock back by `in`: with `in` = 5
// and a fit at 43200000, the clock is set to 43199995 and shows noon after 5 ms. Starting at noon
// keeps the difference from going negative for an `in` of up to twelve hours.
void GameRig::forceDraws(Millis in, std::uint32_t n, const std::vector<DrawWanted>& want) {
    // Readings from noon on, one millisecond apart, until the run of draws fits.
    constexpr Millis kNoon = 12LL * 3600 * 1000;
    for (Millis reading = kNoon; reading < 2 * kNoon; ++reading) {
        bool fits = true;
        for (std::size_t k = 0; k < want.size() && fits; ++k)
            fits = want[k](ClockSeededDraw(reading + Millis(k), n));
        if (fits) {
            clock.Set(TimeOfDay::FromMilliseconds(reading - in));
            return;
        }
    }
    throw std::runtime_error("no clock reading gives these draws");
}

std::set<std::string> GameRig::notes() const {
    std::set<std::string> lit;
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r)
            if (core.Segments.NoteSeg[c][r]->Visible())
                lit.insert(std::to_string(c) + "," + std::to_string(r));
    return lit;
}

// Sets all twenty places, so a note that is not in `lit` is put out.
void GameRig::setNotes(const std::set<std::string>& lit) {
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r)
            core.Segments.NoteSeg[c][r]->SetVisible(
                lit.contains(std::to_string(c) + "," + std::to_string(r)));
}

} // namespace kb::test
