// The heartbeat of play: one column's notes rise a row, a note may start at the bottom, the
// pianist plays on, and a note at the top stops play.
#include "game/game_core.h"

namespace kb {

void GameCore::TimerGiocoTimer() {
    const int t = TickColumn;
    auto& notes = Segments.NoteSeg;
    const bool column = t >= 1 && t <= 4;
    bool moved = false;
    if (column) {
        // Every row takes the state its lower neighbour had, from the top down.
        for (int r = 5; r >= 2; --r) {
            notes[t][r]->SetVisible(notes[t][r - 1]->Visible());
            if (notes[t][r]->Visible()) moved = true;
        }
        notes[t][1]->Hide();
    }
    bool low = false;
    for (int c = 1; c <= 4 && !low; ++c)
        for (int r = 1; r <= 4 && !low; ++r) low = notes[c][r]->Visible();
    if (t != QuietColumn) {
        // The draw is made even when row 2 then keeps the note from starting.
        const int d = static_cast<int>(Random(100));
        if ((d >= SpawnLimit || !low) && column && !notes[t][2]->Visible()) {
            notes[t][1]->Show();
            moved = true;
        }
    }
    TickColumn = t + 1;
    if (TickColumn == 5) TickColumn = 1;

    auto& hand = Segments.TavoHand;
    switch (PianoPhase) {
    case 1:
    case 4:
        hand[1]->Show();
        hand[2]->Show();
        hand[3]->Hide();
        if (PianoPhase == 4) SetSegment("Im_Dessa1z2", true);
        break;
    case 2:
    case 5:
        hand[1]->Show();
        hand[2]->Hide();
        hand[3]->Show();
        if (PianoPhase == 2) SetSegment("Im_Dessa1z1", true);
        break;
    case 3:
    case 6:
        hand[1]->Hide();
        hand[2]->Show();
        hand[3]->Show();
        if (PianoPhase == 6) {
            SetSegment("Im_Dessa1z1", false);
            SetSegment("Im_Dessa1z2", false);
        }
        break;
    default:
        break;
    }
    ++PianoPhase;
    if (PianoPhase == 7) PianoPhase = 1;

    bool top = false;
    for (int c = 1; c <= 4; ++c)
        if (notes[c][5]->Visible()) {
            SeqStep = c;
            top = true;
        }
    if (top) {
        ControlsOn = false;
        BloccaTimers();
        PimboMissStep = 1;
        StartTimer(*TimerMissNotePimbo, 200);
        RunState = DogRun::ChooseRoute;
        StartTimer(*TimerMissNoteKerno, 1);
    } else if (moved) {
        // The melody plays the note of the column the next tick moves.
        const int i = NoteBank + TickColumn;
        if (i >= 1 && i <= SampleBank::kNoteCount) Suona(sound_.SndNote[i]);
    }
}

} // namespace kb
