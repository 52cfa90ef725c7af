// A run of the device recorded on the virtual clock and replayed by the simulator's session:
// the replay ends in the state the recorded run ended in.
#include "app/main_window.h"
#include "app/program.h"
#include "app/replay_player.h"
#include "device/device.h"
#include "device/recorder.h"
#include "device/report.h"
#include "fake_sound_library.h"
#include "game/key_codes.h"
#include "memory_store.h"
#include "sim/sim_session.h"
#include "synthetic_pictures.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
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
    std::vector<std::string> found;
    std::istringstream in(printed.str());
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("state ") || line.starts_with("lit ")) found.push_back(line);
    return found;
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

TEST(RecordReplay, TheProgramRefusesARecordingItCannotReadWithItsLineNumber) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"clock 10:00:00.000\nwait 5\nkey down shift\n", "line 3: no key shift"},
        {"# a comment\n\nwait -1\n", "line 3: wait takes a number of milliseconds from 0 to 10^12"},
        {"wait 20\nmouse down gamea left 4\n",
         "line 2: mouse down takes a control, a button and a point"},
        {"clock 25:00:00.000\n", "line 1: clock takes HH:MM:SS.mmm"},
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
