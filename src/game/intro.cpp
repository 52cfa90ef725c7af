// A game's start: the reset of its state, the fourteen-step intro, the play screen, the birds'
// sleep marks.
#include "game/game_core.h"

namespace kb {

// The caller must have set GameMode, which picks the tick length here, and QuietColumn, which is
// not reset.
void GameCore::AvviaGioco() {
    PreparaSchermo();
    Score = 0;
    // Drawn while InGame is still false, because during a game TrasformaScore would also apply the
    // score rules.
    TrasformaScore(Score);
    MissCount = 0;
    InGame = true;
    HitPoints = 1;
    Stage = 1;
    BonusMode = false;
    NoteBank = 0;
    TimerGioco->SetInterval(GameMode == DeviceMode::GameA ? 495 : 475);
    TimerJump->SetInterval(600);
    // A draw of 0..99 reaches 80 in 20 cases out of 100.
    SpawnLimit = 80;
    Suona(sound_.SndStart);
    SeqStep = 0;
    StartTimer(*TimerMusicaAvvio, 1);
}

// Runs one step per tick; an interval holds until a later step changes it. Steps 0 to 4 last 550
// ms each, step 5 1000, steps 6 to 8 360 each, step 9 140, steps 10 and 11 100 each and step 12
// 1500, so play begins about 6.7 seconds after step 0.
void GameCore::TimerMusicaAvvioTimer() {
    Screen& s = Lcd;
    auto& hand = Segments.TavoHand;
    switch (SeqStep) {
    case 0:
        s.MostraTuttoPimboGiu();
        for (auto name : {"Im_Piano1", "Im_Dessa1", "Im_Tavo1"}) SetSegment(name, true);
        hand[1]->Show();
        hand[2]->Show();
        TimerMusicaAvvio->SetInterval(550);
        break;
    case 1:
        s.MostraTuttoPimboZeta(1);
        SetSegment("Im_Dessa1z1", true);
        hand[2]->Hide();
        hand[3]->Show();
        // From here to step 5 the notes climb one row a step in alternate rows: row 1, then 2,
        // then 1 and 3, then 2 and 4, then 1, 3 and 5.
        s.MostraTuttoNoteFila(1);
        break;
    case 2:
        s.MostraTuttoPimboZeta(2);
        SetSegment("Im_Dessa1z2", true);
        hand[1]->Hide();
        hand[2]->Show();
        s.NascondiTuttoNoteFila(1);
        s.MostraTuttoNoteFila(2);
        break;
    case 3:
        SetSegment("Im_Dessa1z1", false);
        SetSegment("Im_Dessa1z2", false);
        hand[3]->Hide();
        hand[1]->Show();
        s.MostraTuttoNoteFila(1);
        s.NascondiTuttoNoteFila(2);
        s.MostraTuttoNoteFila(3);
        break;
    case 4:
        s.MostraTuttoPimboZeta(3);
        SetSegment("Im_Dessa1z1", true);
        hand[2]->Hide();
        hand[3]->Show();
        s.NascondiTuttoNoteFila(1);
        s.MostraTuttoNoteFila(2);
        s.NascondiTuttoNoteFila(3);
        s.MostraTuttoNoteFila(4);
        break;
    case 5:
        MostraScenetta(1);
        hand[1]->Hide();
        hand[2]->Show();
        s.MostraTuttoNoteFila(1);
        s.NascondiTuttoNoteFila(2);
        s.MostraTuttoNoteFila(3);
        s.NascondiTuttoNoteFila(4);
        s.MostraTuttoNoteFila(5);
        s.NascondiTuttoPimboGiu();
        for (int k = 1; k <= 3; ++k) s.NascondiTuttoPimboZeta(k);
        s.MostraTuttoPimboSu();
        TimerMusicaAvvio->SetInterval(1000);
        break;
    case 6:
    case 8:
        s.NascondiTuttoPimboSu();
        s.MostraTuttoPimboGiu();
        // Step 8 shares this code but inherits the 360 ms, so the birds move evenly through steps
        // 6 to 8.
        if (SeqStep == 6) TimerMusicaAvvio->SetInterval(360);
        break;
    case 7:
        s.NascondiTuttoPimboGiu();
        s.MostraTuttoPimboSu();
        break;
    case 9:
        s.NascondiTuttoPimboGiu();
        s.MostraTuttoPimboSu();
        MostraScenetta(2);
        TimerMusicaAvvio->SetInterval(140);
        break;
    case 10:
        s.NascondiTuttoPimboSu();
        s.MostraTuttoPimboGiu();
        MostraScenetta(3);
        TimerMusicaAvvio->SetInterval(100);
        break;
    case 11:
        MostraScenetta(4);
        break;
    case 12:
        MostraScenetta(5);
        TimerMusicaAvvio->SetInterval(1500);
        break;
    case 13:
        // Showing scene 6 also disables this timer, which makes step 13 the last.
        MostraScenetta(6);
        PianoPhase = 1;
        PreparaSchermoGioco();
        // All dog pictures are cleared before the one on platform 2 is shown, so that only the dog
        // matching KernoPos stands there.
        s.NascondiTuttoKerno();
        KernoPos = 2;
        s.MostraKernoGiu(KernoPos);
        break;
    default:
        break;
    }
    // Leaves 14 behind after the last step; other sequences share this counter and can't assume it
    // is 0.
    ++SeqStep;
}

void GameCore::DrawQuietColumn() {
    // Each draw re-seeds from the clock, so a repeated value repeats until the clock moves on:
    // wait for the next millisecond between draws, and let the timers' clock move with it.
    for (;;) {
        // Gives column 1, 2 or 3, never 4. With column 2 quiet now, the loop ends on 1 or 3; from
        // 0 the first draw is taken.
        const int x = 1 + static_cast<int>(Random(3));
        if (x != QuietColumn) {
            QuietColumn = x;
            return;
        }
        const Millis before = timers_.Now();
        wallClock_.AwaitNextMillisecond();
        // Passes a millisecond only if the wait left the timers' clock standing, so that time is
        // not counted twice.
        if (timers_.Now() == before) timers_.Pass(1);
    }
}

// Shared by the end of the intro and the end of the bonus scene; both set PianoPhase to 1 first.
void GameCore::PreparaSchermoGioco() {
    Screen& s = Lcd;
    s.NascondiTuttoNote();
    s.NascondiTuttoPimboSu();
    for (int k = 1; k <= 3; ++k) s.NascondiTuttoPimboZeta(k);
    s.MostraTuttoPimboGiu();
    for (auto name : {"Im_Dessa1", "Im_Piano1", "Im_Tavo1"}) SetSegment(name, true);
    ControlsOn = true;
    HammerArmed = true;
    ZPhase = 1;
    TimerPimbo->SetEnabled(true);
    // At the end of the intro the score is 0, so Game A keeps the quiet column 2 set by the button
    // press; a new one is drawn only once there are points.
    if (GameMode == DeviceMode::GameA && Score > 0) DrawQuietColumn();
    // In the double-points period the score goes on blinking.
    if (!BonusMode) {
        TimerBlink->SetEnabled(false);
        for (int p = 2; p <= 4; ++p) Segments.DigitPos[p]->Show();
    }
    TimerGioco->SetEnabled(true);
}

// Marks add up over phases 1 to 3 and all go out in phase 4, a cycle of 1200 ms at the timer's
// 300.
void GameCore::TimerPimboTimer() {
    if (ZPhase >= 1 && ZPhase <= 3) {
        Lcd.MostraTuttoPimboZeta(ZPhase);
    } else if (ZPhase >= 4) {
        for (int k = 1; k <= 3; ++k) Lcd.NascondiTuttoPimboZeta(k);
    }
    ++ZPhase;
    if (ZPhase == 5) ZPhase = 1;
}

} // namespace kb
