// The readout of numbers and the 12-hour clock.
#include "game/game_core.h"

namespace kb {

void GameCore::ShowDigit(int p, int d) {
    Segment& place = *Segments.DigitPos[p];
    place.SetPicture(d >= 0 && d <= 9 ? Segments.DigitSeg[d]->Picture() : nullptr);
}

void GameCore::ShowReading(int d1, int d2, int d3, int d4) {
    ShowDigit(1, d1);
    ShowDigit(2, d2);
    ShowDigit(3, d3);
    ShowDigit(4, d4);
}

void GameCore::TrasformaScore(int& value) {
    const int v = value;
    constexpr int kBlank = -1;
    if (v < 0) {
        // Only a stored best score can be negative; it reads as nothing scored yet.
        ShowReading(kBlank, 0, 0, 0);
    } else {
        // The three right-hand places show v mod 1000 with leading zeros.
        ShowReading(kBlank, v / 100 % 10, v / 10 % 10, v % 10);
    }
    ApplyScoreRules(v);
}

void GameCore::TimerClockTimer() {
    TimerClock->SetInterval(1000);
    const TimeOfDay now = wallClock_.Local();
    int h = now.hour;
    const int m = now.minute;
    const bool pm = h >= 12;
    if (pm) h -= 12;
    SetSegment("Im_TimePM", pm);
    SetSegment("Im_TimeAM", !pm);
    constexpr int kBlank = -1;
    if (h == 0) {
        ShowDigit(1, 1);
        ShowDigit(2, 2);
    } else if (h <= 9) {
        ShowDigit(1, kBlank);
        ShowDigit(2, h);
    } else {
        ShowDigit(1, 1);
        ShowDigit(2, h - 10);
    }
    ShowDigit(3, m / 10);
    ShowDigit(4, m % 10);
}

} // namespace kb
