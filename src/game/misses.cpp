// The two ways to miss (a jump off an end, a note at the top), the count of a miss, the game
// over and the return to the clock.
#include "game/game_core.h"

#include "settings/setting_names.h"

namespace kb {

void GameCore::TimerMissJumpTimer() {
    const char* fallen = MovedLeft ? "Im_Kerno0down" : "Im_Kerno5down";
    switch (SeqStep) {
    case 1:
        Suona(Sound.SndMiss2);
        TimerMissJump.SetInterval(400);
        break;
    case 2:
        TimerMissJump.SetInterval(600);
        SetSegment(MovedLeft ? "Im_Kerno0up" : "Im_Kerno4up", false);
        SetSegment(fallen, true);
        break;
    case 3:
    case 5:
        SetSegment(fallen, false);
        break;
    case 4:
        SetSegment(fallen, true);
        break;
    default:
        break;
    }
    ++SeqStep;
    if (SeqStep == 7) {
        TimerMissJump.SetEnabled(false);
        TogliVita();
    }
}

void GameCore::TimerMissNotePimboTimer() {
    const bool bird = SeqStep >= 1 && SeqStep <= 4;
    const PimboRecord& b = Segments.PimboSeg[bird ? SeqStep : 1];
    auto wake = [&](bool awake) {
        if (!bird) return;
        b.D->SetVisible(!awake);
        b.U->SetVisible(awake);
    };
    switch (PimboMissStep) {
    case 1:
        Suona(Sound.SndMiss1);
        if (bird)
            for (Segment* z : {b.Z1, b.Z2, b.Z3}) z->Hide();
        wake(true);
        TimerMissNotePimbo.SetInterval(485);
        break;
    case 2:
    case 4:
    case 6:
        wake(false);
        break;
    case 3:
    case 5:
        wake(true);
        break;
    case 7:
        wake(true);
        TimerMissNotePimbo.SetInterval(2100);
        break;
    case 8:
        TimerMissNoteKerno.SetEnabled(false);
        TimerMissNotePimbo.SetInterval(500);
        break;
    case 9:
        TogliVita();
        TimerMissNotePimbo.SetEnabled(false);
        break;
    default:
        break;
    }
    ++PimboMissStep;
}

void GameCore::TimerMissNoteKernoTimer() {
    const auto& pose = Segments.KernoPose;
    auto stand = [this](int p) { Lcd.MostraKernoGiu(p); };
    auto leave = [this](int p) { Lcd.NascondiKernoGiu(p); };
    switch (RunState) {
    case 1:
        // The route from wherever the dog is; a later match overrides an earlier one.
        if (pose[2].Jump->Visible()) RunState = MovedLeft ? 2 : 12;
        if (pose[2].Stand->Visible()) RunState = 3;
        if (pose[1].Jump->Visible()) RunState = 4;
        if (pose[1].Stand->Visible()) RunState = 5;
        if (pose[3].Stand->Visible()) RunState = 13;
        if (pose[3].Jump->Visible()) RunState = 14;
        if (pose[4].Stand->Visible()) RunState = 15;
        break;
    case 2:
        pose[2].Jump->Hide();
        stand(2);
        RunState = 3;
        break;
    case 3:
        leave(2);
        pose[1].Jump->Show();
        RunState = 4;
        break;
    case 4:
        pose[1].Jump->Hide();
        stand(1);
        RunState = 5;
        break;
    case 5:
        leave(1);
        SetSegment("Im_Kerno0up", true);
        RunState = 6;
        break;
    case 6:
        SetSegment("Im_Kerno0up", false);
        SetSegment("Im_Kerno0down", true);
        RunState = 7;
        break;
    case 7:
        SetSegment("Im_Kerno0down", false);
        RunState = 8;
        break;
    case 8:
        MovedLeft = true;
        SetSegment("Im_Kerno0down", true);
        RunState = 7;
        break;
    case 12:
        pose[2].Jump->Hide();
        stand(3);
        RunState = 13;
        break;
    case 13:
        leave(3);
        pose[3].Jump->Show();
        RunState = 14;
        break;
    case 14:
        pose[3].Jump->Hide();
        stand(4);
        RunState = 15;
        break;
    case 15:
        leave(4);
        pose[4].Jump->Show();
        RunState = 16;
        break;
    case 16:
        pose[4].Jump->Hide();
        SetSegment("Im_Kerno5down", true);
        RunState = 17;
        break;
    case 17:
        SetSegment("Im_Kerno5down", false);
        RunState = 18;
        break;
    case 18:
        MovedLeft = false;
        SetSegment("Im_Kerno5down", true);
        RunState = 17;
        break;
    default:
        break;
    }
    TimerMissNoteKerno.SetInterval(440);
}

void GameCore::TogliVita() {
    ++MissCount;
    MostraMiss();
    if (MissCount >= 3) {
        Suona(Sound.SndOver);
        TimerOver.SetEnabled(true);
        return;
    }
    HitPoints = 1;
    BonusMode = false;
    PreparaSchermoGioco();
    Lcd.NascondiTuttoKerno();
    KernoPos = 2;
    Lcd.MostraKernoGiu(KernoPos);
}

void GameCore::TimerOverTimer() {
    while (Score >= 1000) Score -= 1000;
    // The store decides against what it holds now, not what was read at start-up: another copy
    // of the program may have stored a higher score meanwhile, and then that one is kept.
    const auto keepBest = [this](int& best, std::string_view name) {
        best = Settings ? Settings->WriteIntegerIfHigher(name, Score) : Score;
    };
    if (GameMode == 1 && Score > HiScoreA) {
        keepBest(HiScoreA, setting::HiScoreAWrite);
    } else if (GameMode == 2 && Score > HiScoreB) {
        keepBest(HiScoreB, setting::HiScoreBWrite);
    }
    InGame = false;
    TimerOver.SetEnabled(false);
    BlinkMode = 1;
    SeqStep = Lit("Im_Dessa1z2") ? 3 : Lit("Im_Dessa1z1") ? 2 : 1;
    StartTimer(TimerBlink, 700);
    TimerOver2.SetEnabled(true);
}

void GameCore::TimerOver2Timer() {
    PreparaSchermo();
    SetSegment("Im_GameA", false);
    SetSegment("Im_GameB", false);
    SetSegment("Im_TimePP", true);
    GameMode = 0;
    StartTimer(TimerClock, 1);
    TimerBlink.SetEnabled(false);
    TimerOver2.SetEnabled(false);
}

} // namespace kb
