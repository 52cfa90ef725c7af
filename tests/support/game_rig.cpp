#include "game_rig.h"

#include "game/clock_seeded_draw.h"

#include <stdexcept>

namespace kb::test {

GameRig::GameRig(const std::vector<std::pair<std::string, int>>& stored, bool soundOn)
    : core(SyntheticPictures(), sound, drawClock, timers) {
    for (const auto& [name, value] : stored) store.Set(name, value);
    timers.onRun = [this](const Timer& t) {
        trace_.push_back("timer @" + std::to_string(timers.Now()) + " " + std::string(t.Name()));
    };
    sound.onCall = [this](const std::string& call) {
        trace_.push_back("sound @" + std::to_string(timers.Now()) + " " + call);
    };
    core.FormCreate(store);
    if (soundOn) {
        core.Sound.SoundOn = true;
        core.Sound.CaricaSuoni(1, [] {});
    }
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

std::vector<std::string> GameRig::takeSounds() {
    std::vector<std::string> sounds;
    for (const std::string& line : takeTrace())
        if (line.starts_with("sound @")) sounds.push_back(line.substr(line.find(' ', 7) + 1));
    return sounds;
}

std::set<std::string> GameRig::lit() const {
    std::set<std::string> names;
    for (const Segment& s : core.Segments.InStackingOrder())
        if (s.Visible() && SegmentModel::OnScreen(s.Name())) names.insert(std::string(s.Name()));
    return names;
}

namespace {

std::string Digits(const SegmentModel& segments, bool onlyVisible) {
    std::string shown;
    for (int p = 1; p <= 4; ++p) {
        const int d = segments.DigitPos[p]->Visible() || !onlyVisible ? segments.DigitAt(p) : -1;
        shown += d < 0 ? '_' : char('0' + d);
    }
    return shown;
}

} // namespace

std::string GameRig::readout() const {
    return Digits(core.Segments, true);
}

std::string GameRig::digits() const {
    return Digits(core.Segments, false);
}

std::set<std::string> GameRig::timersOn() const {
    std::set<std::string> on;
    for (const Timer* t : core.GameTimers())
        if (t->Enabled()) on.insert(std::string(t->Name()) + "/" + std::to_string(t->Interval()));
    return on;
}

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

void GameRig::setNotes(const std::set<std::string>& lit) {
    for (int c = 1; c <= 4; ++c)
        for (int r = 1; r <= 5; ++r)
            core.Segments.NoteSeg[c][r]->SetVisible(
                lit.contains(std::to_string(c) + "," + std::to_string(r)));
}

} // namespace kb::test
