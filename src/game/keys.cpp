// The player's three keys: CTRL strikes, the arrows jump; and the timers that finish a move.
#include "game/game_core.h"

namespace kb {

// Turns key events into hammer strokes and jumps, which timers then finish. Stroke lowers the
// hammer for TimerHammerTimer to lift, and a hit note flies off through TimerNoteOutTimer. Move
// shows the jump and TimerJumpTimer lands it, changing KernoPos on landing. ControlsOn is off from
// a move to its landing; HammerArmed is off from a stroke until CTRL is released or a jump lands,
// so a held key strikes once.
void GameCore::Stroke() {
    HammerArmed = false;
    KernoPoseRecord& dog = Segments.KernoPose[KernoPos];
    dog.HammerUp->Hide();
    dog.HammerDown->Show();
    Segment& note = *Segments.NoteSeg[KernoPos][4];
    TimerHammer->SetEnabled(true);
    if (!note.Visible()) {
        Suona(sound_.SndHammer1); // a swing in the air
        return;
    }
    Suona(sound_.SndHammer2);
    note.Hide();
    Segments.BounceSeg[KernoPos][1]->Show();
    // Off and on again, so that the fly-off's period starts afresh.
    TimerNoteOut->SetEnabled(false);
    // The column is kept apart from KernoPos because the dog may jump on before the note has flown
    // off.
    BounceStep = 1;
    BounceColumn = KernoPos;
    TimerNoteOut->SetEnabled(true);
    Score = Score + HitPoints;
    TrasformaScore(Score);
}

void GameCore::Move(bool left) {
    // Left running, it would show the raised hammer at KernoPos in mid-jump.
    TimerHammer->SetEnabled(false); // a pending lift of the hammer is dropped
    ControlsOn = false;
    Lcd.NascondiKernoGiu(KernoPos);
    MovedLeft = left;
    const bool offTheEnd = left ? KernoPos == 1 : KernoPos == 4;
    if (offTheEnd) {
        BloccaTimers();
        SetSegment(left ? "Im_Kerno0up" : "Im_Kerno4up", true);
        SeqStep = 1;
        StartTimer(*TimerMissJump, 100);
        return;
    }
    Suona(sound_.SndJump);
    // Jump pose p lies between platforms p and p + 1: from 3, left shows pose 2 and right shows
    // pose 3.
    Lcd.MostraKernoSu(left ? KernoPos - 1 : KernoPos);
    TimerJump->SetEnabled(true);
}

void GameCore::FormKeyDown(int virtualKey) {
    const bool onPlatform = KernoPos >= 1 && KernoPos <= 4;
    if (virtualKey == vk::Control) {
        SetSegment("Puls_Hit", false);
        if (ControlsOn && HammerArmed && onPlatform) Stroke();
    } else if (virtualKey == vk::Left && ControlsOn && onPlatform) {
        Move(true);
    } else if (virtualKey == vk::Right && ControlsOn && onPlatform) {
        Move(false);
    }
}

void GameCore::FormKeyUp(int virtualKey) {
    if (virtualKey != vk::Control) return;
    HammerArmed = true;
    SetSegment("Puls_Hit", true);
}

// The pose is hidden before KernoPos changes, since its index is worked out from the platform the
// dog left.
void GameCore::TimerJumpTimer() {
    if (MovedLeft) {
        Lcd.NascondiKernoSu(KernoPos - 1);
        KernoPos = KernoPos - 1;
    } else {
        Lcd.NascondiKernoSu(KernoPos);
        KernoPos = KernoPos + 1;
    }
    Lcd.MostraKernoGiu(KernoPos);
    ControlsOn = true;
    HammerArmed = true;
    TimerJump->SetEnabled(false);
}

void GameCore::TimerHammerTimer() {
    KernoPoseRecord& dog = Segments.KernoPose[KernoPos];
    dog.HammerDown->Hide();
    dog.HammerUp->Show();
    TimerHammer->SetEnabled(false);
}

void GameCore::TimerNoteOutTimer() {
    switch (BounceStep) {
    case 1:
        // A new stroke restarts the steps and may leave an earlier column's second picture lit, so
        // all four are cleared.
        for (int c = 1; c <= 4; ++c) Segments.BounceSeg[c][2]->Hide();
        Segments.BounceSeg[BounceColumn][1]->Hide();
        Segments.BounceSeg[BounceColumn][2]->Show();
        break;
    case 2:
        Segments.BounceSeg[BounceColumn][2]->Hide();
        TimerNoteOut->SetEnabled(false);
        break;
    default:
        break;
    }
    ++BounceStep;
}

} // namespace kb
