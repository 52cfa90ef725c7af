#pragma once

#include "game/density_table.h"
#include "game/scheduler.h"
#include "game/wall_clock.h"
#include "screen/screen.h"
#include "screen/segment_model.h"
#include "settings/integer_store.h"
#include "sound/sample_bank.h"

#include <cstdint>

namespace kb {

// The state of one run of the device and its operations: the game variables, the segments,
// the fourteen timers, the sample bank. The main window owns one; a test makes a fresh one.
// Nothing here reads a clock or a file: time, pictures, sound and settings are handed in.
class GameCore {
public:
    GameCore(const SegmentModel::PictureLookup& pictures, SoundLibrary& soundLibrary,
             WallClock& wallClock);
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // Building the main window: shared pictures and index tables, the density table, the best
    // scores from the store, every segment lit, the reset state.
    void FormCreate(IntegerStore& settings);

    // Game variables.
    bool InGame = false;
    bool ControlsOn = false;
    bool HammerArmed = false;
    int MissCount = 0;
    int GameMode = 0;
    int QuietColumn = 0;
    int Score = 0;
    int HitPoints = 0;
    int HiScoreA = 0;
    int HiScoreB = 0;
    int KernoPos = 0;
    bool MovedLeft = false;
    bool BonusMode = false;
    int SpawnLimit = 0;
    int NoteBank = 0;
    int SeqStep = 0;
    int ClearBlinks = 0;
    int BounceStep = 0;
    int BlinkMode = 0;
    int BounceColumn = 0;
    int TickColumn = 0;
    int PianoPhase = 0;
    int BonusStep = 0;
    int ZPhase = 0;
    int PimboMissStep = 0;
    int RunState = 0;
    int Stage = 0;

    DensityTableType DensityTable{};

    // The window's own variables.
    int DragX = 0;
    int DragY = 0;
    bool SplashPending = true;
    IntegerStore* Settings = nullptr;

    SegmentModel Segments;
    Screen Lcd{Segments};
    SampleBank Sound;
    Scheduler Clock;

    // In the order that also settles runs due in the same millisecond.
    Timer& TimerClock;
    Timer& TimerMusicaAvvio;
    Timer& TimerJump;
    Timer& TimerMissJump;
    Timer& TimerHammer;
    Timer& TimerNoteOut;
    Timer& TimerGioco;
    Timer& TimerPimbo;
    Timer& TimerMissNotePimbo;
    Timer& TimerMissNoteKerno;
    Timer& TimerBonus;
    Timer& TimerBlink;
    Timer& TimerOver;
    Timer& TimerOver2;

    // Stops every game timer at once; the clock keeps running.
    void BloccaTimers();

    void PreparaSchermo() { Lcd.PreparaSchermo(); }
    void RiempiSchermo() { Lcd.RiempiSchermo(MissCount); }
    void SvuotaSchermo() { Lcd.SvuotaSchermo(MissCount); }
    void MostraMiss() { Lcd.MostraMiss(MissCount); }
    void MostraScenetta(unsigned n);

    void Suona(SampleHandle sample) { Sound.Suona(sample); }
    void Silenzio() { Sound.Silenzio(); }

    // A draw over 0..n-1 seeded from the UTC time of day.
    std::uint32_t Random(std::uint32_t n) const;

    // Dragging the window by its picture or its screen area: the press is noted in the pressed
    // control's coordinates, and a move with the left button held shifts the window by as much
    // as the pointer left that point.
    void Im_BaseMouseDown(int x, int y);
    void Im_BaseMouseMove(bool leftButtonHeld, int x, int y, int& left, int& top) const;

    // Timer handlers; the sequences fill them in.
    void TimerClockTimer() {}
    void TimerMusicaAvvioTimer() {}
    void TimerJumpTimer() {}
    void TimerMissJumpTimer() {}
    void TimerHammerTimer() {}
    void TimerNoteOutTimer() {}
    void TimerGiocoTimer() {}
    void TimerPimboTimer() {}
    void TimerMissNotePimboTimer() {}
    void TimerMissNoteKernoTimer() {}
    void TimerBonusTimer() {}
    void TimerBlinkTimer() {}
    void TimerOverTimer() {}
    void TimerOver2Timer() {}

private:
    WallClock& wallClock_;
};

} // namespace kb
