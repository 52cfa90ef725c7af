// A run of the device recorded on the virtual clock and replayed by the simulator's session:
// the replay ends in the state the recorded run ended in.
#include "app/main_window.h"
#include "app/program.h"
#include "app/replay_player.h"
#include "device/device.h"
#include "device/recorder.h"
#include "device/report.h"
#include "fake_sound_library.h"
#include "game/clock_seeded_draw.h"
#include "game/key_codes.h"
#include "memory_store.h"
#include "sim/sim_session.h"
#include "synthetic_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <algorithm>
#include <fstream>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kb {
namespace {

constexpr Millis kHour = 3600 * 1000;

// A time of day that does not keep step with the timers: local time 5 h 45 min ahead of UTC, a
// millisecond gained every 700 ms, set back by a person half way through, and a wait for the
// next millisecond that at times lasts two.
class OutsideClock final : public WallClock {
public:
    void Attach(const Scheduler& timers) { timers_ = &timers; }
    TimeOfDay Utc() const override { return TimeOfDay::FromMilliseconds(UtcMs()); }
    TimeOfDay Local() const override {
        return TimeOfDay::FromMilliseconds(UtcMs() + 5 * kHour + 45 * 60 * 1000);
    }
    void AwaitNextMillisecond() override { waited_ += ++waits_ % 3 == 0 ? 2 : 1; }
    Millis setBack = 0;

private:
    Millis UtcMs() const {
        const Millis now = timers_ ? timers_->Now() : 0;
        return 23 * kHour + 58 * 60 * 1000 + now + now / 700 + waited_ - setBack;
    }
    const Scheduler* timers_ = nullptr;
    Millis waited_ = 0;
    int waits_ = 0;
};

struct Recording {
    std::vector<std::string> lines;
    // What the recorded run printed as it ended.
    std::vector<std::string> report;
};

// Told once, half way through a recorded run, between two inputs.
using Midway =
    std::function<void(const Recorder&, const Device&, const std::vector<std::string>& lines)>;

// A few minutes of a device's run, recorded as it goes, on the virtual clock: the clock, then
// Game B and Game A, with every kind of key event and mouse press.
Recording RecordASession(const Midway& midway = {}) {
    Recording recorded;
    test::FakeSoundLibrary sound(/*anyPath=*/true);
    test::MemoryStore store;
    std::vector<std::string>& lines = recorded.lines;
    OutsideClock outside;
    Recorder recorder(outside, [&](const std::string& line) { lines.push_back(line); });
    auto device =
        std::make_unique<Device>(test::SyntheticPictures(), sound, recorder.Clock(), store);
    Scheduler* timers = &device->Clockwork();
    outside.Attach(*timers);
    // As the window's first activation does, before the launcher shows.
    device->FirstActivation();
    device->SetKeyRepeat(GameKeys::Repeat{400, 40});
    recorder.Start(*device);

    std::mt19937 rng(19);
    auto at = [&](Millis ms) { timers->AdvanceTo(timers->Now() + ms); };
    auto some = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const MouseButtons left = ButtonBit(MouseButton::Left);
    at(900);
    device->Play(LauncherActions::SoundChoice::NoSound, nullptr);
    at(300);
    device->MouseDown("Puls_Time", MouseButton::Left, {4, 4}, left);
    at(200);
    device->MouseUp("Puls_Time", MouseButton::Left, 0);
    at(61000);
    for (const char* game : {"Puls_GameB", "Puls_GameA", "Puls_GameB"}) {
        device->MouseDown(game, MouseButton::Left, {9, 5}, left);
        at(some(50, 900));
        device->MouseUp(game, MouseButton::Left, 0);
        at(6800);
        for (int i = 0; i < 400; ++i) {
            const int key = std::vector{vk::Left, vk::Right, vk::Control}[some(0, 2)];
            // The second CTRL key, a key the game does not read, the keyboard taken away.
            switch (some(0, 9)) {
            case 0:
                device->KeyDown(vk::Control, 2);
                break;
            case 1:
                device->KeyDown(65, 30);
                break;
            case 2:
                device->ReleaseKeys();
                break;
            default:
                device->KeyDown(key, 1);
            }
            at(some(0, 3) == 0 ? some(300, 1200) : some(1, 150));
            device->KeyUp(key, 1);
            device->KeyUp(vk::Control, 2);
            device->KeyUp(65, 30);
            at(some(0, 400));
        }
        if (game[9] == 'A') outside.setBack = 2 * kHour;
        // A drag of the window, and the menu with its Reset Hiscores.
        device->MouseDown(Device::kPicture, MouseButton::Left, {some(0, 300), some(0, 500)}, left);
        at(some(0, 400));
        device->MouseUp(Device::kPicture, MouseButton::Left, 0);
        device->MouseDown(Device::kPicture, MouseButton::Right, {40, 50},
                          ButtonBit(MouseButton::Right));
        device->MouseUp(Device::kPicture, MouseButton::Right, 0);
        device->ReleaseKeys();
        at(some(0, 3000));
        if (midway && game[9] == 'A') midway(recorder, *device, lines);
    }
    // The front panel by its keys: TIME pressed and released, GAME B pressed and the keyboard
    // taken away while it is held.
    device->PanelKeyDown(PanelButton::Time);
    at(300);
    device->PanelKeyUp(PanelButton::Time);
    at(1500);
    device->PanelKeyDown(PanelButton::GameB);
    at(200);
    device->ReleaseKeys();
    at(some(0, 3000));
    device->ResetHiscores();
    at(5 * 60 * 1000 + 2000);
    device->Close();
    recorded.report = recorder.FinalReport();
    return recorded;
}

// The lines of a run's output that `print state` and `print lit` made.
std::vector<std::string> StateAndLit(const std::string& printed) {
    std::vector<std::string> found;
    std::istringstream in(printed);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("state ") || line.starts_with("lit ")) found.push_back(line);
    return found;
}

// What the simulator's `print state` and `print lit` print as it replays `lines`, every one of
// which it must take.
std::vector<std::string> ReplayedStateAndLit(const std::vector<std::string>& lines) {
    std::ostringstream printed;
    {
        SimSession session(printed);
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (const auto error = session.Execute(lines[i])) {
                ADD_FAILURE() << "line " << i + 1 << ": " << lines[i] << ": " << *error;
                break;
            }
    }
    return StateAndLit(printed.str());
}

TEST(RecordReplay, TheSimulatorReplaysARecordedRunToTheSameState) {
    const auto [lines, report] = RecordASession();
    ASSERT_EQ(report.size(), 2u);

    // The outside clock had to be written down more than once: at the start, at the draws and
    // when it was set back.
    int clockLines = 0;
    for (const std::string& line : lines) clockLines += line.starts_with("clock ");
    EXPECT_GT(clockLines, 3);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "print state");
    EXPECT_EQ(lines.back(), "print lit");

    EXPECT_EQ(ReplayedStateAndLit(lines), report);
}

// The page's download: the lines so far and the closing lines for the present replay to the state
// of that moment, and the recording goes on as if nothing had been taken.
TEST(RecordReplay, TheScriptSoFarReplaysToThePresentAndTheRecordingGoesOn) {
    std::vector<std::string> soFar;
    std::vector<std::string> then;
    const Recording whole = RecordASession(
        [&](const Recorder& recorder, const Device& device, const std::vector<std::string>& lines) {
            for (const char* what : {"state", "lit"}) then.push_back(*Report(device.Core(), what));
            soFar = lines;
            for (const std::string& line : recorder.ClosingLines()) soFar.push_back(line);
        });
    ASSERT_GE(soFar.size(), 3u);
    EXPECT_TRUE(soFar[soFar.size() - 3].starts_with("wait ")) << soFar[soFar.size() - 3];
    EXPECT_EQ(whole.lines, RecordASession().lines);

    EXPECT_EQ(ReplayedStateAndLit(soFar), then);
}

// ---- A quiet column drawn again --------------------------------------------------------------

// The time of day outside, kept by the timers' clock, which the test sets forward to the reading
// it wants a draw to make. Its wait for the next millisecond counts itself and lasts `waitLasts`
// ms of the outside's time while the timers' clock stands still. Then either the timers' clock
// catches up with it, as the real-time driver's does with the system clock, or the outside keeps
// what it gained, as a clock that runs fast.
class SteeredClock final : public WallClock {
public:
    void Attach(const Scheduler& timers) { timers_ = &timers; }
    TimeOfDay Utc() const override { return TimeOfDay::FromMilliseconds(UtcAt(TimersNow())); }
    TimeOfDay Local() const override {
        return TimeOfDay::FromMilliseconds(UtcAt(TimersNow()) + 5 * kHour + 45 * 60 * 1000);
    }
    void AwaitNextMillisecond() override {
        ++waits;
        if (keepsGain)
            gained_ += waitLasts;
        else
            waitedTo_ = std::max(TimersNow(), waitedTo_) + waitLasts;
    }
    // The UTC reading when the timers' clock reads `at`, as the clock stands.
    Millis UtcAt(Millis at) const { return offset_ + gained_ + std::max(at, waitedTo_); }
    // From now on the UTC reading at the timers' time `at` (no earlier than the last wait's end)
    // is `reading`.
    void ReadAt(Millis at, Millis reading) { offset_ += reading - UtcAt(at); }

    int waits = 0;
    Millis waitLasts = 1;
    bool keepsGain = false;

private:
    Millis TimersNow() const { return timers_ ? timers_->Now() : 0; }

    const Scheduler* timers_ = nullptr;
    Millis offset_ = 14 * kHour + 3 * 60 * 1000 + 517;
    Millis gained_ = 0;
    Millis waitedTo_ = 0;
};

// A player of Game A that looks at the device's const view after every timer run: it strikes a
// note in the dog's row, else hops towards the column whose highest note is the next to reach the
// top. Plays until `enough` says so (asked after each look) or `limit` ms pass; returns the moment
// `enough` was met.
std::optional<Millis> PlayGameA(Device& device, Scheduler& timers,
                                const std::function<bool()>& enough, Millis limit) {
    const GameCore& core = device.Core();
    const Millis end = timers.Now() + limit;
    auto tap = [&](int key) {
        device.KeyDown(key, 1);
        device.KeyUp(key, 1);
    };
    auto lit = [&](int c, int r) { return core.Segments.NoteSeg[c][r]->Visible(); };
    while (timers.Now() < end) {
        if (core.ControlsOn && core.KernoPos >= 1 && core.KernoPos <= 4) {
            const int on = core.KernoPos;
            if (lit(on, 4)) {
                tap(vk::Control);
            } else {
                // The ticks until each column's highest note reaches the top: the columns tick
                // in turn, TickColumn next.
                int target = 0;
                int soonest = 0;
                for (int c = 1; c <= 4; ++c)
                    for (int r = 4; r >= 1; --r) {
                        if (!lit(c, r)) continue;
                        const int ticks = (c - core.TickColumn + 4) % 4 + 1 + 4 * (4 - r);
                        if (!target || ticks < soonest) {
                            target = c;
                            soonest = ticks;
                        }
                        break;
                    }
                if (target && target != on) tap(target < on ? vk::Left : vk::Right);
            }
        }
        if (enough()) return timers.Now();
        const auto due = timers.NextDue();
        if (!due) break;
        timers.AdvanceTo(std::min(*due, end));
    }
    return std::nullopt;
}

struct QuietCase {
    const char* name;
    // The draw that comes as play resumes after a miss (a jump off the left end), or as the
    // stage after the first hundred points begins (after the scene at the piano).
    bool afterTheScene;
    // How many draws in a row repeat the quiet column in force (Game A's first, 2).
    int repeats;
    // How long the outside clock's wait for the next millisecond lasts, and whether the outside
    // keeps what it gained (a clock line after the draw puts the replay's clock right again).
    Millis waitLasts;
    bool keepsGain;
    friend void PrintTo(const QuietCase& c, std::ostream* os) { *os << c.name; }
};

struct QuietRecording {
    // The run went as far as the device's end: the draw was made.
    bool complete = false;
    Recording recording;
    // Every run of a game timer, as the simulator's trace prints it.
    std::vector<std::string> runs;
    // The quiet column before the draw and the one drawn, and the outside clock's waits while it
    // was drawn.
    int before = 0;
    int drawn = 0;
    int waits = 0;
    // The `clock` lines written after the draw.
    int clocksAfter = 0;
    // The first tick of play after the draw, as the trace prints it.
    std::string firstTick;
};

// The draw's reading, at or after `from`: `repeats` draws of the quiet column `column` again, one
// a millisecond, then one of another column.
Millis RepeatingReading(Millis from, int column, int repeats) {
    auto repeatsAt = [column](Millis reading) {
        return static_cast<int>(ClockSeededDraw(reading, 3)) + 1 == column;
    };
    for (Millis reading = from;; ++reading) {
        bool fits = !repeatsAt(reading + repeats);
        for (int k = 0; k < repeats && fits; ++k) fits = repeatsAt(reading + k);
        if (fits) return reading;
    }
}

// Game A played to a few points (or to the first hundred), then the quiet column drawn again
// with the outside clock set so that the draw repeats the column before it differs; a few
// seconds of play after that, recorded as it goes.
QuietRecording RecordAQuietColumnDraw(const QuietCase& c) {
    QuietRecording out;
    test::FakeSoundLibrary sound(/*anyPath=*/true);
    test::MemoryStore store;
    std::vector<std::string>& lines = out.recording.lines;
    SteeredClock outside;
    outside.waitLasts = c.waitLasts;
    outside.keepsGain = c.keepsGain;
    Recorder recorder(outside, [&](const std::string& line) { lines.push_back(line); });
    auto device =
        std::make_unique<Device>(test::SyntheticPictures(), sound, recorder.Clock(), store);
    Scheduler& timers = device->Clockwork();
    outside.Attach(timers);
    const GameCore& core = device->Core();
    timers.onRun = [&, before = std::move(timers.onRun)](const Timer& t) {
        if (before) before(t);
        for (const Timer* g : core.GameTimers())
            if (g == &t)
                out.runs.push_back("timer @" + std::to_string(timers.Now()) + " " +
                                   std::string(t.Name()));
    };
    device->FirstActivation();
    device->SetKeyRepeat(GameKeys::Repeat{400, 40});
    recorder.Start(*device);
    auto at = [&](Millis ms) { timers.AdvanceTo(timers.Now() + ms); };
    const MouseButtons left = ButtonBit(MouseButton::Left);

    at(900);
    device->Play(LauncherActions::SoundChoice::NoSound, nullptr);
    at(300);
    device->MouseDown("Puls_GameA", MouseButton::Left, {9, 5}, left);
    at(150);
    device->MouseUp("Puls_GameA", MouseButton::Left, 0);
    at(6800);
    EXPECT_TRUE(core.ControlsOn) << "play has begun";
    EXPECT_EQ(core.QuietColumn, 2);

    // When the play screen is laid out again, and with it the column drawn.
    Millis drawAt = 0;
    if (c.afterTheScene) {
        // The stroke that makes 100 starts the scene; play resumes 6441 ms later.
        const auto hundred = PlayGameA(
            *device, timers, [&] { return core.Score >= 100; }, 20 * 60 * 1000);
        EXPECT_TRUE(hundred) << "the player made " << core.Score << " points, not 100";
        if (!hundred) return out;
        EXPECT_EQ(core.Score, 100);
        EXPECT_EQ(core.BonusStep, 0);
        drawAt = *hundred + 6441;
    } else {
        const auto scored = PlayGameA(
            *device, timers, [&] { return core.Score >= 3; }, 5 * 60 * 1000);
        EXPECT_TRUE(scored) << "the player made " << core.Score << " points, not 3";
        if (!scored) return out;
        // Off the left end: 2900 ms after the jump the miss is counted and play resumes.
        while (timers.Now() < *scored + 10000) {
            if (core.ControlsOn) {
                device->KeyDown(vk::Left, 1);
                device->KeyUp(vk::Left, 1);
                if (core.TimerMissJump->Enabled()) break;
            }
            at(1);
        }
        EXPECT_TRUE(core.TimerMissJump->Enabled()) << "the dog jumped off the left end";
        if (!core.TimerMissJump->Enabled()) return out;
        drawAt = timers.Now() + 2900;
    }
    EXPECT_GT(core.Score, 0);
    // The outside clock set forward (as a person might set it) to a reading that repeats.
    out.before = core.QuietColumn;
    const Millis reading = RepeatingReading(outside.UtcAt(drawAt) + 1000, out.before, c.repeats);
    outside.ReadAt(drawAt, reading);
    out.drawn = static_cast<int>(ClockSeededDraw(reading + c.repeats, 3)) + 1;

    timers.AdvanceTo(drawAt - 1);
    EXPECT_EQ(core.QuietColumn, out.before) << "not drawn yet";
    EXPECT_EQ(outside.waits, 0);
    timers.AdvanceTo(drawAt);
    out.waits = outside.waits;
    const std::size_t drawnBy = lines.size();
    EXPECT_EQ(core.QuietColumn, out.drawn) << "drawn at " << drawAt;
    EXPECT_EQ(timers.Now(), drawAt + c.repeats)
        << "the timers' clock passed a millisecond for each repeated draw";
    // Play's period starts when the draws are done.
    EXPECT_EQ(core.TimerGioco->Due(), drawAt + c.repeats + core.TimerGioco->Interval());
    out.firstTick = "timer @" + std::to_string(*core.TimerGioco->Due()) + " TimerGioco";

    // Play on a while, with the notes' draws.
    PlayGameA(
        *device, timers, [] { return false; }, 4000);
    EXPECT_EQ(core.QuietColumn, out.drawn) << "no other draw of the column";
    for (std::size_t i = drawnBy; i < lines.size(); ++i)
        out.clocksAfter += lines[i].starts_with("clock ");
    device->Close();
    out.recording.report = recorder.FinalReport();
    out.complete = true;
    return out;
}

class QuietColumnRecordReplay : public ::testing::TestWithParam<QuietCase> {};

TEST_P(QuietColumnRecordReplay, TheReplayDrawsTheColumnTheRecordedRunDrew) {
    const QuietCase& c = GetParam();
    const QuietRecording recorded = RecordAQuietColumnDraw(c);
    ASSERT_TRUE(recorded.complete);
    const auto& [lines, report] = recorded.recording;
    // The wait for the next millisecond ran once for each repeated draw, and no more.
    EXPECT_EQ(recorded.waits, c.repeats);
    // A clock that kept its gain was written down again at the next draw, and only that one.
    EXPECT_EQ(recorded.clocksAfter, c.keepsGain ? 1 : 0);
    ASSERT_EQ(report.size(), 2u);
    EXPECT_NE(recorded.drawn, recorded.before);
    EXPECT_NE(report[0].find(" QuietColumn=" + std::to_string(recorded.drawn) + " "),
              std::string::npos)
        << report[0];

    std::ostringstream printed;
    {
        SimSession session(printed);
        ASSERT_EQ(session.Execute("trace on"), std::nullopt);
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(session.Execute(lines[i]), std::nullopt)
                << "line " << i + 1 << ": " << lines[i];
    }
    const std::vector<std::string> replayed = StateAndLit(printed.str());
    EXPECT_EQ(replayed, report);
    ASSERT_EQ(replayed.size(), 2u);
    EXPECT_NE(replayed[0].find(" QuietColumn=" + std::to_string(recorded.drawn) + " "),
              std::string::npos)
        << replayed[0];

    // The replay's timers ran at the recorded run's milliseconds, play's first tick after the
    // draw too: the replay's draws waited as long.
    std::vector<std::string> runs;
    std::istringstream in(printed.str());
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("timer ")) runs.push_back(line);
    EXPECT_NE(std::find(runs.begin(), runs.end(), recorded.firstTick), runs.end())
        << recorded.firstTick;
    EXPECT_EQ(runs, recorded.runs);
}

INSTANTIATE_TEST_SUITE_P(
    Draws, QuietColumnRecordReplay,
    ::testing::Values(QuietCase{"AfterAMissOneRepeat", false, 1, 1, false},
                      QuietCase{"AfterAMissThreeRepeatsEachWaitLastingTwo", false, 3, 2, false},
                      QuietCase{"AfterAMissFiveRepeatsTheClockGaining", false, 5, 3, true},
                      QuietCase{"AfterTheSceneTwoRepeats", true, 2, 1, false},
                      QuietCase{"AfterTheSceneFourRepeatsEachWaitLastingTwo", true, 4, 2, false},
                      QuietCase{"AfterTheSceneThreeRepeatsTheClockGaining", true, 3, 1, true}),
    [](const ::testing::TestParamInfo<QuietCase>& info) { return info.param.name; });

// The program's own player, on the virtual clock: the recording plays at its milliseconds to the
// state it was recorded in, whatever the keyboard and the mouse do meanwhile.
TEST(RecordReplay, TheProgramReplaysARecordingToItsStateIgnoringInput) {
    const auto [lines, report] = RecordASession();
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("game.sim")).toStdString();
    {
        std::ofstream file(path);
        for (const std::string& line : lines) file << line << '\n';
    }
    std::string error;
    std::optional<ReplayScript> script = ReplayScript::Load(path, error);
    ASSERT_TRUE(script) << error;

    test::FakeSoundLibrary sound(/*anyPath=*/true);
    VirtualWallClock clock;
    Program program(sound, clock, DesktopServices(), AssetPictures(),
                    Program::DeviceWindow::ShownByCaller,
                    folder.filePath(QStringLiteral("KernoBrevo.conf")));
    Scheduler& timers = program.Timers();
    clock.Attach(timers);
    program.Form1().show();
    program.Form1().FormActivate();
    ReplayPlayer player(program, clock, std::move(*script));
    qApp->installEventFilter(&player);
    player.Start();
    int stray = 0;
    while (player.Playing()) {
        const auto due = timers.NextDue();
        ASSERT_TRUE(due);
        timers.AdvanceTo(*due);
        QCoreApplication::processEvents();
        if (++stray % 50 != 0) continue;
        // A person's keys and clicks meanwhile reach nothing.
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QCoreApplication::sendEvent(&program.Form1(), &left);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(program.Form1().HotspotNamed("Sh_ACL"), &press);
    }
    std::vector<std::string> ended;
    for (const char* what : {"state", "lit"})
        ended.push_back(*Report(program.Device().Core(), what));
    EXPECT_EQ(ended, report);
}

// A recording cut short by a full disk or a killed writer ends in a line with no newline: the
// recording is what came before it.
TEST(RecordReplay, ACutLastLineEndsTheRecording) {
    QTemporaryDir folder;
    const std::string path = folder.filePath(QStringLiteral("cut.sim")).toStdString();
    std::ofstream(path) << "wait 5\nkey down ctrl\nkey up";
    std::string error;
    const std::optional<ReplayScript> script = ReplayScript::Load(path, error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->steps.size(), 2u);
}

TEST(RecordReplay, TheProgramRefusesARecordingItCannotReadWithItsLineNumber) {
    struct Case {
        std::string script;
        const char* error;
    };
    std::string toTheEnd;
    for (int i = 0; i < 1000; ++i) toTheEnd += "wait 1000000000000\n";
    const Case cases[] = {
        {toTheEnd + "wait 0\nwait 1\n", "line 1002: wait would carry the clock past 10^15 ms"},
        {"clock 10:00:00.000\nwait 5\nkey down shift\n", "line 3: no key shift"},
        {"# a comment\n\nwait -1\n", "line 3: wait takes a number of milliseconds from 0 to 10^12"},
        {"wait 20\nmouse down gamea left 4\n",
         "line 2: mouse down takes a control, a button and a point"},
        {"clock 25:00:00.000\n", "line 1: not a time of day: 25:00:00.000"},
        {"play\njump\n", "line 2: unknown command jump"},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        const std::string path = folder.filePath(QStringLiteral("bad.sim")).toStdString();
        std::ofstream(path) << c.script;
        std::string error;
        EXPECT_FALSE(ReplayScript::Load(path, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

} // namespace
} // namespace kb
