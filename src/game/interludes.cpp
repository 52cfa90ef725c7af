// The interludes that freeze play: the stage-bonus scene at the piano, and the blinks (the
// game-over display, the score in the double-points period, the miss clearing).
#include "game/game_core.h"

namespace kb {

// Each run shows the scene numbered like its step and sets how long it stays. Step 4 keeps the 100
// ms of step 3, so scene 6 comes 2400 + 2200 + 140 + 100 + 100 + 1500 = 6440 ms after scene 0.
void GameCore::TimerBonusTimer() {
    const int s = BonusStep;
    switch (s) {
    case 0:
        TimerBonus->SetInterval(2400);
        break;
    case 1:
        TimerBonus->SetInterval(2200);
        break;
    case 2:
        TimerBonus->SetInterval(140);
        break;
    case 3:
        TimerBonus->SetInterval(100);
        break;
    case 5:
        TimerBonus->SetInterval(1500);
        break;
    default:
        break;
    }
    MostraScenetta(static_cast<unsigned>(s));
    BonusStep = s + 1;
    if (BonusStep == 7) {
        PianoPhase = 1;
        // Play resumes through the same routine that ends the intro, which clears the notes and
        // re-enables the controls and the note tick.
        PreparaSchermoGioco();
        // The hammer the scoring stroke left down comes up.
        TimerHammer->SetEnabled(true);
        TimerBonus->SetEnabled(false);
    }
}

void GameCore::TimerBlinkTimer() {
    switch (BlinkMode) {
    case BlinkKind::GameOver: {
        const char* fallen = MovedLeft ? "Im_Kerno0down" : "Im_Kerno5down";
        SetSegment(fallen, !Lit(fallen));
        if (SeqStep == 1) {
            SetSegment("Im_Dessa1z1", true);
        } else if (SeqStep == 2) {
            SetSegment("Im_Dessa1z2", true);
        } else if (SeqStep == 3) {
            SetSegment("Im_Dessa1z1", false);
            SetSegment("Im_Dessa1z2", false);
        }
        // The marks cycle through one, two and none as SeqStep goes 1, 2, 3 and back to 1.
        ++SeqStep;
        if (SeqStep == 4) SeqStep = 1;
        break;
    }
    case BlinkKind::Score:
        // Each place flips from its own state, so the blink can stop on a dark half; whoever ends
        // it must show the places again.
        for (int p = 2; p <= 4; ++p) {
            Segment& place = *Segments.DigitPos[p];
            place.SetVisible(!place.Visible());
        }
        break;
    case BlinkKind::MissClearing:
        TimerBlink->SetInterval(271);
        Suona(sound_.SndChance);
        // Im_Miss0 stands for all the marks. MissCount must keep its value until the last tick,
        // because MostraMiss relights them from it.
        if (Lit("Im_Miss0")) {
            for (auto name : {"Im_Miss0", "Im_Miss1", "Im_Miss2"}) SetSegment(name, false);
        } else {
            MostraMiss();
        }
        ++ClearBlinks;
        // Counted from 0, eleven ticks span ten waits of 271 ms, about 2.7 seconds.
        if (ClearBlinks == 11) {
            MissCount = 0;
            MostraMiss();
            Silenzio();
            TimerHammer->SetEnabled(true);
            // The struck note's fly-off starts only now, from the column of the dog's platform, as
            // the note tick and the keys come back.
            BounceStep = 1;
            BounceColumn = KernoPos;
            TimerNoteOut->SetEnabled(true);
            TimerGioco->SetEnabled(true);
            ControlsOn = true;
            TimerBlink->SetEnabled(false);
        }
        break;
    default:
        break;
    }
}

} // namespace kb
