// A run of the device recorded on the virtual clock and replayed by the simulator's session:
// the replay ends in the state the recorded run ended in.
#include "device/device.h"
#include "device/recorder.h"
#include "fake_sound_library.h"
#include "game/key_codes.h"
#include "memory_store.h"
#include "sim/sim_session.h"
#include "synthetic_pictures.h"

#include <gtest/gtest.h>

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

TEST(RecordReplay, TheSimulatorReplaysARecordedRunToTheSameState) {
    test::FakeSoundLibrary sound(/*anyPath=*/true);
    test::MemoryStore store;
    std::vector<std::string> lines;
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
    // The clock, then a few minutes of Game B and Game A, with every kind of key event.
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
    }
    device->ResetHiscores();
    at(5 * 60 * 1000 + 2000);
    device->Close();
    const std::vector<std::string> report = recorder.FinalReport();
    ASSERT_EQ(report.size(), 2u);

    // The outside clock had to be written down more than once: at the start, at the draws and
    // when it was set back.
    int clockLines = 0;
    for (const std::string& line : lines) clockLines += line.starts_with("clock ");
    EXPECT_GT(clockLines, 3);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "print state");
    EXPECT_EQ(lines.back(), "print lit");

    std::ostringstream printed;
    {
        SimSession session(printed);
        for (std::size_t i = 0; i < lines.size(); ++i)
            ASSERT_EQ(session.Execute(lines[i]), std::nullopt)
                << "line " << i + 1 << ": " << lines[i];
    }
    std::vector<std::string> replayed;
    std::istringstream in(printed.str());
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("state ") || line.starts_with("lit ")) replayed.push_back(line);
    EXPECT_EQ(replayed, report);
}

} // namespace
} // namespace kb
