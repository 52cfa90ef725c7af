// The program's own key repeat and held-key logic, on a virtual clock.
#include "device/game_keys.h"
#include "game/key_codes.h"
#include "test_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace kb {
namespace {

// Plays scripted key presses and releases against GameKeys on a Scheduler whose time moves only
// when the test advances it. The key-down and key-up callbacks and a competing game timer all
// write to one log, each entry stamped with the virtual millisecond, so a single comparison checks
// what was delivered, when and in what order. The table of cases drives the parameterised test, a
// fresh Rig for each case; the two tests at the end call the keys directly, for what the script
// has no action for.
constexpr int kCtrl = vk::Control;
constexpr int kLeft = vk::Left;
constexpr int kRight = vk::Right;
// The code of a key that is pressed but gets no repeats; it is 65, so the log shows it as "down
// 65".
constexpr int kLetterA = 'A';

// What a case does at a moment of the virtual clock.
struct Action {
    // ReleaseAll and StartGameTimer use neither `code` nor `physical`, which is why both have
    // defaults and {Action::ReleaseAll, 700} is enough.
    enum Kind { Press, Release, ReleaseAll, StartGameTimer } kind;
    // Times must not decrease within a case, since the clock is advanced to each in turn. Equal
    // times are fine: the actions then happen in list order.
    Millis at;
    int code = 0;
    // Tells apart two keys that share one code, such as 37 and 105 for kCtrl. With 0 the source
    // cannot tell them apart, and a second press of the code is a key-down again.
    unsigned physical = 0;
};

Action PressAt(Millis at, int code, unsigned physical = 0) {
    return {Action::Press, at, code, physical};
}
Action ReleaseAt(Millis at, int code, unsigned physical = 0) {
    return {Action::Release, at, code, physical};
}

struct Case {
    const char* name;
    // The delay to the first repeat and the period after it; nullopt means no repeats at all.
    std::optional<GameKeys::Repeat> repeat;
    std::vector<Action> actions;
    // Not earlier than the last action. Time left after that action lets a repeat that should have
    // stopped show up in the log.
    Millis until;
    // "down CODE @T", "up CODE @T" and "timer @T", in the order they came.
    std::vector<std::string> expected;
};

// A game timer added before the keys, as the game's timers are, and the keys on one clock.
struct Rig {
    // Declared first because members are built in declaration order and both the game timer and
    // the keys take this scheduler. The callbacks capture `this`, so a Rig must stay where it was
    // built.
    Scheduler timers;
    std::vector<std::string> log;
    // Stays silent until a case starts it. Being added before the keys puts its run first in a
    // shared millisecond: started at 33 it is due at 533, as is the second repeat of a key pressed
    // at 0, and the log has "timer @533" before "down 17 @533".
    Timer& gameTimer = timers.Add("Game", 500, [this] { Note("timer"); });
    GameKeys keys{timers, [this](int code) { Note("down " + std::to_string(code)); },
                  [this](int code) { Note("up " + std::to_string(code)); }};

    void Note(const std::string& what) {
        log.push_back(what + " @" + std::to_string(timers.Now()));
    }

    void Run(const Case& c) {
        keys.SetRepeat(c.repeat);
        for (const Action& a : c.actions) {
            // Whatever falls due up to and including this moment is logged before the action
            // itself. For a release at 620 the repeats at 500, 533, 566 and 599 come first, then
            // the key-up.
            timers.AdvanceTo(a.at);
            switch (a.kind) {
            case Action::Press:
                keys.Press(a.code, a.physical);
                break;
            case Action::Release:
                keys.Release(a.code, a.physical);
                break;
            case Action::ReleaseAll:
                // Gives one key-up for each held code, not for each physical key: with 37 and 105
                // both down as kCtrl, the log gets a single "up 17".
                keys.ReleaseAll();
                break;
            case Action::StartGameTimer:
                gameTimer.SetEnabled(true);
                break;
            }
        }
        // The end is inclusive: with a 500 ms period and `until` at 2000, the repeat at 2000 is
        // still expected.
        timers.AdvanceTo(c.until);
    }
};

constexpr GameKeys::Repeat kDesktop{500, 33};

// Each name also becomes a test name, so names must stay distinct after TestName has converted
// them. Where a case leaves a key held, its repeats are expected right up to `until`.
const Case kCases[] = {
    {"without repeats one press is one key-down and one release one key-up",
     std::nullopt,
     {PressAt(0, kRight), ReleaseAt(2000, kRight)},
     3000,
     {"down 39 @0", "up 39 @2000"}},
    {"a short press makes no repeat",
     kDesktop,
     {PressAt(0, kCtrl), ReleaseAt(499, kCtrl)},
     3000,
     {"down 17 @0", "up 17 @499"}},
    {"a held game key repeats after the delay, then at every period, until its release",
     kDesktop,
     {PressAt(0, kRight), ReleaseAt(620, kRight)},
     3000,
     {"down 39 @0", "down 39 @500", "down 39 @533", "down 39 @566", "down 39 @599", "up 39 @620"}},
    {"a key the game does not play with never repeats",
     kDesktop,
     {PressAt(0, kLetterA)},
     3000,
     {"down 65 @0"}},
    {"only the game key pressed last repeats",
     kDesktop,
     {PressAt(0, kLeft), PressAt(300, kCtrl), ReleaseAt(900, kCtrl), ReleaseAt(900, kLeft)},
     3000,
     {"down 37 @0", "down 17 @300", "down 17 @800", "down 17 @833", "down 17 @866", "down 17 @899",
      "up 17 @900", "up 37 @900"}},
    {"any later press stops the repeats, also of a key the game does not play with",
     kDesktop,
     {PressAt(0, kRight), PressAt(520, kLetterA)},
     3000,
     {"down 39 @0", "down 39 @500", "down 65 @520"}},
    {"the release of the repeating key stops them and no other held key takes over",
     kDesktop,
     {PressAt(0, kLeft), PressAt(100, kRight), ReleaseAt(700, kRight)},
     3000,
     {"down 37 @0", "down 39 @100", "down 39 @600", "down 39 @633", "down 39 @666", "down 39 @699",
      "up 39 @700"}},
    {"the release of another held key leaves the repeats running",
     kDesktop,
     {PressAt(0, kLeft), PressAt(100, kRight), ReleaseAt(200, kLeft), ReleaseAt(640, kRight)},
     3000,
     {"down 37 @0", "down 39 @100", "up 37 @200", "down 39 @600", "down 39 @633", "up 39 @640"}},
    {"a repeat due in the millisecond of a game timer run comes after it",
     GameKeys::Repeat{500, 500},
     {{Action::StartGameTimer, 0}, PressAt(0, kCtrl), ReleaseAt(1200, kCtrl)},
     1200,
     {"down 17 @0", "timer @500", "down 17 @500", "timer @1000", "down 17 @1000", "up 17 @1200"}},
    {"the same holds for a game timer started after the press",
     GameKeys::Repeat{500, 33},
     {PressAt(0, kCtrl), {Action::StartGameTimer, 33}, ReleaseAt(540, kCtrl)},
     540,
     {"down 17 @0", "down 17 @500", "timer @533", "down 17 @533", "up 17 @540"}},
    {"two keys with one code: the first press is the key-down, the last release the key-up",
     std::nullopt,
     {PressAt(0, kCtrl, 37), PressAt(100, kCtrl, 105), ReleaseAt(200, kCtrl, 37),
      ReleaseAt(300, kCtrl, 105)},
     1000,
     {"down 17 @0", "up 17 @300"}},
    {"two keys with one code, released in the order they were pressed in reverse",
     std::nullopt,
     {PressAt(0, kLeft, 113), PressAt(100, kLeft, 83), ReleaseAt(200, kLeft, 83),
      ReleaseAt(300, kLeft, 113)},
     1000,
     {"down 37 @0", "up 37 @300"}},
    {"the second key of a code is ignored: the code's repeats go on",
     GameKeys::Repeat{500, 500},
     {PressAt(0, kCtrl, 37), PressAt(510, kCtrl, 105), ReleaseAt(1200, kCtrl, 37)},
     2000,
     {"down 17 @0", "down 17 @500", "down 17 @1000", "down 17 @1500", "down 17 @2000"}},
    {"a source that does not tell keys apart makes every press a key-down",
     std::nullopt,
     {PressAt(0, kRight), PressAt(100, kRight), ReleaseAt(200, kRight)},
     1000,
     {"down 39 @0", "down 39 @100", "up 39 @200"}},
    {"a key released twice makes one key-up",
     std::nullopt,
     {PressAt(0, kRight, 114), ReleaseAt(100, kRight, 114), ReleaseAt(200, kRight, 114)},
     1000,
     {"down 39 @0", "up 39 @100"}},
    {"a release of a key never pressed makes nothing",
     std::nullopt,
     {ReleaseAt(100, kCtrl, 37)},
     1000,
     {}},
    {"losing the keyboard releases every held key and stops the repeats",
     kDesktop,
     {PressAt(0, kCtrl, 37),
      PressAt(10, kCtrl, 105),
      PressAt(100, kRight, 114),
      {Action::ReleaseAll, 700}},
     3000,
     {"down 17 @0", "down 39 @100", "down 39 @600", "down 39 @633", "down 39 @666", "down 39 @699",
      "up 17 @700", "up 39 @700"}},
    {"a key still held after the keyboard came back does nothing; its release neither",
     kDesktop,
     {PressAt(0, kRight, 114), {Action::ReleaseAll, 100}, ReleaseAt(2000, kRight, 114)},
     3000,
     {"down 39 @0", "up 39 @100"}},
    {"it works again once pressed again",
     kDesktop,
     {PressAt(0, kCtrl, 37),
      {Action::ReleaseAll, 100},
      PressAt(1000, kCtrl, 37),
      ReleaseAt(1100, kCtrl, 37)},
     3000,
     {"down 17 @0", "up 17 @100", "down 17 @1000", "up 17 @1100"}},
};

class GameKeysCases : public ::testing::TestWithParam<Case> {};

TEST_P(GameKeysCases, DeliverTheExpectedKeyEvents) {
    const Case& c = GetParam();
    Rig rig;
    rig.Run(c);
    // The whole log is compared, so a missing, extra, late or reordered event fails the case.
    EXPECT_EQ(rig.log, c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Keys, GameKeysCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return test::TestName(info.param.name); });

// Held is asked by code, so the release of 37 must not clear it while 105 is still down.
TEST(GameKeys, HoldsACodeDownWhileEitherOfItsKeysIsHeld) {
    Rig rig;
    rig.keys.Press(kCtrl, 37);
    rig.keys.Press(kCtrl, 105);
    rig.keys.Release(kCtrl, 37);
    EXPECT_TRUE(rig.keys.Held(kCtrl));
    rig.keys.Release(kCtrl, 105);
    EXPECT_FALSE(rig.keys.Held(kCtrl));
}

TEST(GameKeys, ARepeatOnceIsAKeyDownOfAHeldKeyOrAPlainPress) {
    Rig rig;
    rig.keys.SetRepeat(kDesktop);
    // Physical 0, matching RepeatOnce, which is given only a code.
    rig.keys.Press(kRight, 0);
    rig.keys.RepeatOnce(kRight);
    EXPECT_TRUE(rig.keys.RepeatTimer().Enabled()); // the held key's own repeats go on
    rig.keys.RepeatOnce(kCtrl);                    // not held: a press of its own
    EXPECT_TRUE(rig.keys.Held(kCtrl));
    // The press of kCtrl took the repeats over from kRight, so only 17 repeats, at 500, 533, 566
    // and 599; the next would be at 632, past the end.
    rig.timers.AdvanceTo(600);
    EXPECT_EQ(rig.log,
              (std::vector<std::string>{"down 39 @0", "down 39 @0", "down 17 @0", "down 17 @500",
                                        "down 17 @533", "down 17 @566", "down 17 @599"}));
}

} // namespace
} // namespace kb
