// The front panel's buttons: GAME A, GAME B, TIME and ACL, pressed and released with the mouse.
#include "game/game_core.h"

namespace kb {

void GameCore::GamePress(bool gameA, MouseButton button) {
    if (button != MouseButton::Left) return;
    SetSegment(gameA ? "Puls_GameA" : "Puls_GameB", false);
    bool& acted = gameA ? gameAPressActed_ : gameBPressActed_;
    acted = !InGame;
    if (InGame) return;
    BloccaTimers();
    TimerClock->SetEnabled(false);
    SvuotaSchermo();
    SetSegment("Im_GameA", gameA);
    SetSegment("Im_GameB", !gameA);
    TrasformaScore(gameA ? HiScoreA : HiScoreB);
    QuietColumn = gameA ? 2 : 0;
    TickColumn = gameA ? 3 : 2;
}

// A release whose press came during a game only shows the picture again: had it started a game
// once that game has ended, the game-over display and its five-minute wait would run on into the
// new game and throw it back to the clock mid-play.
void GameCore::GameRelease(bool gameA, MouseButton button) {
    if (button != MouseButton::Left) return;
    SetSegment(gameA ? "Puls_GameA" : "Puls_GameB", true);
    bool& acted = gameA ? gameAPressActed_ : gameBPressActed_;
    const bool act = acted;
    acted = false;
    if (!act || InGame) return;
    GameMode = gameA ? DeviceMode::GameA : DeviceMode::GameB;
    AvviaGioco();
}

void GameCore::Puls_GameAMouseDown(MouseButton button) {
    GamePress(true, button);
}

void GameCore::Puls_GameAMouseUp(MouseButton button) {
    GameRelease(true, button);
}

void GameCore::Puls_GameBMouseDown(MouseButton button) {
    GamePress(false, button);
}

void GameCore::Puls_GameBMouseUp(MouseButton button) {
    GameRelease(false, button);
}

void GameCore::Puls_TimeMouseDown(MouseButton button) {
    if (button != MouseButton::Left) return;
    SetSegment("Puls_Time", false);
    timePressActed_ = !InGame;
    if (InGame) return;
    BloccaTimers();
    TimerClock->SetEnabled(false);
    if (GameMode != DeviceMode::Clock) {
        PreparaSchermo();
        SetSegment("Im_GameA", false);
        SetSegment("Im_GameB", false);
    }
    // The alarm time, which is always 12:00 PM.
    SetSegment("Im_TimePP", true);
    SetSegment("Im_TimePM", true);
    SetSegment("Im_TimeAM", false);
    SetSegment("Im_Bimo1", true);
    ShowReading(1, 2, 0, 0);
}

void GameCore::Puls_TimeMouseUp(MouseButton button) {
    if (button != MouseButton::Left) return;
    SetSegment("Puls_Time", true);
    const bool act = timePressActed_;
    timePressActed_ = false;
    if (!act || InGame) return;
    SetSegment("Im_Bimo1", false);
    GameMode = DeviceMode::Clock;
    StartTimer(*TimerClock, 1);
}

void GameCore::Sh_ACLMouseDown(MouseButton button) {
    if (button != MouseButton::Left || GameMode == DeviceMode::AllLit) return;
    BloccaTimers();
    TimerClock->SetEnabled(false);
    Silenzio();
    ControlsOn = false;
    InGame = false;
}

void GameCore::Sh_ACLMouseUp(MouseButton button) {
    if (button != MouseButton::Left || GameMode == DeviceMode::AllLit) return;
    RiempiSchermo();
    GameMode = DeviceMode::AllLit;
    // The score blink may have left the three score places dark; the reset reading shows them.
    for (int p = 2; p <= 4; ++p) Segments.DigitPos[p]->Show();
}

} // namespace kb
