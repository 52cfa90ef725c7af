// What the score drives: the speed-ups, the melody band and note density, the stage advance
// every hundred points with its jingle and scene, and the reward at 300 and 1300.
#include "game/game_core.h"

namespace kb {
namespace {

// The intervals change only while the jump is slower than this (compared unsigned).
bool StillSpeedingUp(const Timer& jump) {
    return static_cast<unsigned>(jump.Interval()) > 50u;
}

struct Band {
    int from; // the remainder at which the band's values are set
    int noteBank;
};
constexpr Band kBands[] = {{0, 0}, {20, 4}, {40, 8}, {60, 12}, {70, 16}, {80, 20}, {90, 24}};

} // namespace

void GameCore::ApplyScoreRules(int value) {
    if (!InGame) return;
    int n = value;
    int i = 0;
    while (n >= 100) {
        n -= 100;
        ++i;
    }

    if ((n == 30 || n == 60 || n == 90) && StillSpeedingUp(*TimerJump)) {
        const int step = GameMode == DeviceMode::GameA   ? 15
                         : GameMode == DeviceMode::GameB ? 20
                                                         : 0;
        if (step != 0) {
            TimerGioco->SetInterval(TimerGioco->Interval() - step);
            TimerJump->SetInterval(TimerJump->Interval() - step);
        }
    }

    // Read before the stage can advance: at a hundred, band 1 takes the ending stage's row.
    for (int b = 0; b < 7; ++b)
        if (n == kBands[b].from && Stage >= 1 && Stage <= 20) {
            NoteBank = kBands[b].noteBank;
            SpawnLimit = DensityTable[Stage][b + 1];
        }

    if (n != 0 || i < 1) return;
    ++Stage;
    if (Stage == 21) Stage = 1;
    ControlsOn = false;
    BloccaTimers();
    if ((i == 3 || i == 13) && MissCount > 0) {
        // The reward clears the misses instead of the scene.
        ClearBlinks = 1;
        BlinkMode = BlinkKind::MissClearing;
        Silenzio();
        StartTimer(*TimerBlink, 1);
    } else {
        if (i == 3 && MissCount == 0) {
            HitPoints = 2;
            BonusMode = true;
        }
        Suona(i % 2 == 1 ? sound_.SndJingle1 : sound_.SndJingle2);
        BonusStep = 0;
        StartTimer(*TimerBonus, 1);
        BlinkMode = BlinkKind::Score;
        StartTimer(*TimerBlink, 450);
    }
    if (StillSpeedingUp(*TimerJump)) {
        TimerGioco->SetInterval((GameMode == DeviceMode::GameA ? 510 : 490) - 15 * Stage);
        TimerJump->SetInterval(629 - 29 * Stage);
    }
}

} // namespace kb
