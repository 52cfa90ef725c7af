// The two ways to miss (a jump off an end, a note at the top), the count of a miss, the game
// over and the return to the clock.
#include "game/game_core.h"

#include "settings/setting_names.h"

namespace kb {

// Plays out a miss in timed steps, counts it, and either resumes play or ends the game. A jump off
// an end runs on TimerMissJump; a note at the top runs two timers side by side, one for the bird
// and one for the dog's run. Both ways end in TogliVita, which on the third miss starts TimerOver,
// and that leads through TimerOver2 back to the clock. SeqStep is shared and changes meaning: the
// step of a missed jump, the column of the note at the top, then the starting step of the
// game-over blink.
void GameCore::TimerMissJumpTimer() {
    const char* fallen = MovedLeft ? "Im_Kerno0down" : "Im_Kerno5down";
    switch (SeqStep) {
    case 1:
        Suona(sound_.SndMiss2);
        TimerMissJump->SetInterval(400);
        break;
    case 2:
        TimerMissJump->SetInterval(600);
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
    // The sixth tick changes no picture and only adds a pause before the miss is counted.
    if (SeqStep == 7) {
        TimerMissJump->SetEnabled(false);
        TogliVita();
    }
}

// SeqStep is here the column TimerGiocoTimer found a note at the top of, the rightmost if there
// were several. PimboMissStep does the counting, so SeqStep must stay unchanged until the last
// step.
void GameCore::TimerMissNotePimboTimer() {
    const bool bird = SeqStep >= 1 && SeqStep <= 4;
    // Outside 1 to 4 the index 1 only keeps the reference valid: no picture is touched, but the
    // sound and the timing go on.
    PimboRecord& b = Segments.PimboSeg[bird ? SeqStep : 1];
    auto wake = [&](bool awake) {
        if (!bird) return;
        b.D->SetVisible(!awake);
        b.U->SetVisible(awake);
    };
    switch (PimboMissStep) {
    case 1:
        Suona(sound_.SndMiss1);
        if (bird)
            for (Segment* z : {b.Z1.get(), b.Z2.get(), b.Z3.get()}) z->Hide();
        wake(true);
        TimerMissNotePimbo->SetInterval(485);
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
        TimerMissNotePimbo->SetInterval(2100);
        break;
    case 8:
        // The dog's run has no end of its own, so it is stopped here, one 500 ms interval before
        // TogliVita puts the dog back.
        TimerMissNoteKerno->SetEnabled(false);
        TimerMissNotePimbo->SetInterval(500);
        break;
    case 9:
        TogliVita();
        TimerMissNotePimbo->SetEnabled(false);
        break;
    default:
        break;
    }
    ++PimboMissStep;
}

// Walks the dog off the nearer end, one state a tick. Standing on 3 it goes through RightLeave3,
// RightLandOn4, RightLeave4 and RightFall, then blinks.
void GameCore::TimerMissNoteKernoTimer() {
    auto& pose = Segments.KernoPose;
    auto stand = [this](int p) { Lcd.MostraKernoGiu(p); };
    auto leave = [this](int p) { Lcd.NascondiKernoGiu(p); };
    switch (RunState) {
    case DogRun::ChooseRoute:
        // The route from wherever the dog is; a later match overrides an earlier one.
        if (pose[2].Jump->Visible())
            RunState = MovedLeft ? DogRun::LeftLandOn2 : DogRun::RightLandOn3;
        if (pose[2].Stand->Visible()) RunState = DogRun::LeftLeave2;
        if (pose[1].Jump->Visible()) RunState = DogRun::LeftLandOn1;
        if (pose[1].Stand->Visible()) RunState = DogRun::LeftLeave1;
        if (pose[3].Stand->Visible()) RunState = DogRun::RightLeave3;
        if (pose[3].Jump->Visible()) RunState = DogRun::RightLandOn4;
        if (pose[4].Stand->Visible()) RunState = DogRun::RightLeave4;
        break;
    case DogRun::LeftLandOn2:
        pose[2].Jump->Hide();
        stand(2);
        RunState = DogRun::LeftLeave2;
        break;
    case DogRun::LeftLeave2:
        leave(2);
        pose[1].Jump->Show();
        RunState = DogRun::LeftLandOn1;
        break;
    case DogRun::LeftLandOn1:
        pose[1].Jump->Hide();
        stand(1);
        RunState = DogRun::LeftLeave1;
        break;
    case DogRun::LeftLeave1:
        leave(1);
        SetSegment("Im_Kerno0up", true);
        RunState = DogRun::LeftFall;
        break;
    case DogRun::LeftFall:
        SetSegment("Im_Kerno0up", false);
        SetSegment("Im_Kerno0down", true);
        RunState = DogRun::LeftBlinkOff;
        break;
    case DogRun::LeftBlinkOff:
        SetSegment("Im_Kerno0down", false);
        RunState = DogRun::LeftBlinkOn;
        break;
    case DogRun::LeftBlinkOn:
        MovedLeft = true;
        SetSegment("Im_Kerno0down", true);
        RunState = DogRun::LeftBlinkOff;
        break;
    case DogRun::RightLandOn3:
        pose[2].Jump->Hide();
        stand(3);
        RunState = DogRun::RightLeave3;
        break;
    case DogRun::RightLeave3:
        leave(3);
        pose[3].Jump->Show();
        RunState = DogRun::RightLandOn4;
        break;
    case DogRun::RightLandOn4:
        pose[3].Jump->Hide();
        stand(4);
        RunState = DogRun::RightLeave4;
        break;
    case DogRun::RightLeave4:
        leave(4);
        pose[4].Jump->Show();
        RunState = DogRun::RightFall;
        break;
    case DogRun::RightFall:
        pose[4].Jump->Hide();
        SetSegment("Im_Kerno5down", true);
        RunState = DogRun::RightBlinkOff;
        break;
    case DogRun::RightBlinkOff:
        SetSegment("Im_Kerno5down", false);
        RunState = DogRun::RightBlinkOn;
        break;
    case DogRun::RightBlinkOn:
        MovedLeft = false;
        SetSegment("Im_Kerno5down", true);
        RunState = DogRun::RightBlinkOff;
        break;
    default:
        break;
    }
    // The timer is started at 1 ms so that the route is chosen at once; the steps after it take
    // 440 ms each.
    TimerMissNoteKerno->SetInterval(440);
}

void GameCore::TogliVita() {
    ++MissCount;
    MostraMiss();
    if (MissCount >= 3) {
        Suona(sound_.SndOver);
        TimerOver->SetEnabled(true);
        return;
    }
    // A miss that does not end the game also takes away the double points given at 300.
    HitPoints = 1;
    BonusMode = false;
    PreparaSchermoGioco();
    // All poses are cleared, not just the one at KernoPos, because the run after a missed note
    // moves the dog without updating KernoPos.
    Lcd.NascondiTuttoKerno();
    KernoPos = 2;
    Lcd.MostraKernoGiu(KernoPos);
}

// The score is compared and stored modulo 1000, as the readout shows it: 1240 counts as 240.
void GameCore::TimerOverTimer() {
    while (Score >= 1000) Score -= 1000;
    // The store decides against what it holds now, not what was read at start-up: another copy
    // of the program may have stored a higher score meanwhile, and then that one is kept.
    const auto keepBest = [this](int& best, std::string_view name) {
        // The value the store returns becomes the best in memory too; without a store, Score is
        // kept for this session.
        best = settings_ ? settings_->WriteIntegerIfHigher(name, Score) : Score;
    };
    // GameMode still names the game played, as TimerOver2Timer sets it to Clock later.
    if (GameMode == DeviceMode::GameA && Score > HiScoreA) {
        keepBest(HiScoreA, setting::HiScoreAWrite);
    } else if (GameMode == DeviceMode::GameB && Score > HiScoreB) {
        keepBest(HiScoreB, setting::HiScoreBWrite);
    }
    InGame = false;
    TimerOver->SetEnabled(false);
    BlinkMode = BlinkKind::GameOver;
    // The blink takes up the scene as play left it: step 3 if the second picture is lit, 2 if only
    // the first is, 1 if neither.
    SeqStep = Lit("Im_Dessa1z2") ? 3 : Lit("Im_Dessa1z1") ? 2 : 1;
    StartTimer(*TimerBlink, 700);
    TimerOver2->SetEnabled(true);
}

void GameCore::TimerOver2Timer() {
    PreparaSchermo();
    SetSegment("Im_GameA", false);
    SetSegment("Im_GameB", false);
    SetSegment("Im_TimePP", true);
    GameMode = DeviceMode::Clock;
    // One millisecond brings the time up at once; TimerClockTimer then sets its own interval to a
    // second.
    StartTimer(*TimerClock, 1);
    TimerBlink->SetEnabled(false);
    TimerOver2->SetEnabled(false);
}

} // namespace kb
