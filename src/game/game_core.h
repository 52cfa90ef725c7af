#pragma once

#include "game/density_table.h"
#include "game/key_codes.h"
#include "screen/deep_const.h"
#include "screen/screen.h"
#include "screen/segment_model.h"
#include "settings/integer_store.h"
#include "sound/sample_bank.h"
#include "time/scheduler.h"
#include "time/wall_clock.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace kb {

// The mouse buttons as the front panel tells them apart: it acts on the left one only.
enum class MouseButton { Left, Right, Middle };

// The states with a number of their own, named; each keeps the number `print state` shows.
// What the device shows and runs.
enum class DeviceMode { Clock = 0, GameA = 1, GameB = 2, AllLit = 3 };
// The dog's run to an end after a note reached the top: each state names what its tick does.
// The run goes left over platforms 2 and 1, or right over 3 and 4, and once fallen the dog
// blinks. Other numbers do nothing.
enum class DogRun {
    Still = 0,
    ChooseRoute = 1,
    LeftLandOn2 = 2,
    LeftLeave2 = 3,
    LeftLandOn1 = 4,
    LeftLeave1 = 5,
    LeftFall = 6,
    LeftBlinkOff = 7,
    LeftBlinkOn = 8,
    RightLandOn3 = 12,
    RightLeave3 = 13,
    RightLandOn4 = 14,
    RightLeave4 = 15,
    RightFall = 16,
    RightBlinkOff = 17,
    RightBlinkOn = 18,
};
// What TimerBlink animates.
enum class BlinkKind { None = 0, GameOver = 1, Score = 2, MissClearing = 3 };

// The state of one run of the device and its operations: the game variables, the segments,
// the fourteen timers. The device owns one; a test makes a fresh one. Nothing here reads a
// clock or a file: time, pictures, the sample bank and settings are handed in. Held const (the
// device hands out nothing else), it reads whole and changes in nothing: its timers and index
// tables pass constness on, and the store, the bank and the scheduler are its own.
// The sequences are defined one family a file: front_panel.cpp, readout_clock.cpp, intro.cpp,
// note_tick.cpp, keys.cpp, scoring.cpp, misses.cpp, interludes.cpp.
class GameCore {
public:
    // The timers are added to `timers` in their table order, ahead of anything added later, so
    // that runs due in the same millisecond settle in that order.
    GameCore(const SegmentModel::PictureLookup& pictures, SampleBank& sound, WallClock& wallClock,
             Scheduler& timers);
    GameCore(const GameCore&) = delete;
    GameCore& operator=(const GameCore&) = delete;

    // The main window's creation, which the device runs at its start: shared pictures and index
    // tables, the density table, the best scores from the store, every segment lit, the reset
    // state.
    void FormCreate(IntegerStore& settings);

    // ---- Play: the device's state, the note field's flow, the intro -------------------------
    bool InGame = false;      // a game is on, from its start to the end of the game-over pause
    bool ControlsOn = false;  // the arrows and CTRL are accepted
    bool HammerArmed = false; // CTRL has been released since the last strike
    DeviceMode GameMode = DeviceMode::Clock;
    int QuietColumn = 0; // no note starts here; 0 = none (Game B)
    int TickColumn = 0;  // the column the next tick moves
    int SpawnLimit = 0;  // a note may start when a draw of 0..99 is at least this
    int NoteBank = 0;    // the melody's band: SndNote[NoteBank + column]
    int PianoPhase = 0;  // the pianist's hands and the girl's marks, 1..6
    int ZPhase = 0;      // the birds' sleep marks, 1..4
    int SeqStep = 0;     // shared by the intro, the fall, the woken bird, the game over

    // ---- Score and stage ---------------------------------------------------------------------
    int Score = 0;
    int HitPoints = 0;      // points a strike earns: 1, or 2 in the double-points period
    int Stage = 0;          // 1..20, one more each hundred points
    int MissCount = 0;      // misses on the screen, 0..3
    bool BonusMode = false; // the double-points period runs

    // ---- The dog -----------------------------------------------------------------------------
    int KernoPos = 0;                // the platform it stands on, 1..4; unchanged while in the air
    bool MovedLeft = false;          // its last jump or run went left
    int BounceStep = 0;              // the struck note's fly-off, 1..3
    int BounceColumn = 0;            // the struck note's column
    DogRun RunState = DogRun::Still; // its run to an end after a note reached the top

    // ---- Interludes: the bonus scene, the blinks, the woken bird ---------------------------
    BlinkKind BlinkMode = BlinkKind::None;
    int ClearBlinks = 0;   // ticks of the miss-clearing blink, 1..11
    int BonusStep = 0;     // step of the bonus scene, 0..7
    int PimboMissStep = 0; // step of the woken-bird sequence, 1..10

    // ---- Best scores -------------------------------------------------------------------------
    int HiScoreA = 0;
    int HiScoreB = 0;

    // ---- The front panel's routing and the window's first activation (the device's) ------------
    int DragX = 0; // the grabbed point, in the pressed control's coordinates
    int DragY = 0;
    bool SplashPending = true; // the first activation still has to show the launcher

    DensityTableType DensityTable{};

    // Every variable above that a script or a test reads by name, in its printed order, with
    // SoundOn, DragX, DragY and SplashPending last; Booleans read as 0 or 1.
    struct NamedValue {
        std::string_view name;
        int value;
    };
    std::vector<NamedValue> StateVariables() const;

    SegmentModel Segments;
    Screen Lcd{Segments};
    // Whether the player chose a sound output: the bank plays nothing otherwise.
    bool SoundOn() const { return sound_.SoundOn; }

private:
    SampleBank& sound_;
    Scheduler& timers_;
    IntegerStore* settings_ = nullptr;

public:
    // In the order that also settles runs due in the same millisecond.
    DeepConst<Timer> TimerClock;
    DeepConst<Timer> TimerMusicaAvvio;
    DeepConst<Timer> TimerJump;
    DeepConst<Timer> TimerMissJump;
    DeepConst<Timer> TimerHammer;
    DeepConst<Timer> TimerNoteOut;
    DeepConst<Timer> TimerGioco;
    DeepConst<Timer> TimerPimbo;
    DeepConst<Timer> TimerMissNotePimbo;
    DeepConst<Timer> TimerMissNoteKerno;
    DeepConst<Timer> TimerBonus;
    DeepConst<Timer> TimerBlink;
    DeepConst<Timer> TimerOver;
    DeepConst<Timer> TimerOver2;
    // The fourteen, in that order.
    std::array<const Timer*, 14> GameTimers() const;

    // Stops every game timer at once; the clock keeps running.
    void BloccaTimers();

    // ---- Screen compositions -----------------------------------------------------------------
    void PreparaSchermo() { Lcd.PreparaSchermo(); }
    void RiempiSchermo();
    void SvuotaSchermo();
    void MostraMiss() { Lcd.MostraMiss(MissCount); }
    void MostraScenetta(unsigned n);

    void Suona(SampleHandle sample) { sound_.Suona(sample); }
    void Silenzio() { sound_.Silenzio(); }

    // A draw over 0..n-1 seeded from the UTC time of day.
    std::uint32_t Random(std::uint32_t n) const;

    // ---- Front panel (front_panel.cpp) -------------------------------------------------------
    void Puls_GameAMouseDown(MouseButton button);
    void Puls_GameAMouseUp(MouseButton button);
    void Puls_GameBMouseDown(MouseButton button);
    void Puls_GameBMouseUp(MouseButton button);
    void Puls_TimeMouseDown(MouseButton button);
    void Puls_TimeMouseUp(MouseButton button);
    void Sh_ACLMouseDown(MouseButton button);
    void Sh_ACLMouseUp(MouseButton button);

    // ---- Readout and clock (readout_clock.cpp) -----------------------------------------------
    // Draws the value into the four digit places; during a game, then applies the score rules.
    void TrasformaScore(int& value);
    void TimerClockTimer();

    // ---- Game start and intro (intro.cpp) ----------------------------------------------------
    void AvviaGioco();
    void TimerMusicaAvvioTimer();
    void PreparaSchermoGioco();
    void TimerPimboTimer();

    // ---- The note tick (note_tick.cpp) -------------------------------------------------------
    void TimerGiocoTimer();

    // ---- The player's keys (keys.cpp) --------------------------------------------------------
    void FormKeyDown(int virtualKey);
    void FormKeyUp(int virtualKey);
    void TimerJumpTimer();
    void TimerHammerTimer();
    void TimerNoteOutTimer();

    // ---- Score rules (scoring.cpp): the rule half of TrasformaScore ---------------------------
    void ApplyScoreRules(int value);

    // ---- Misses and game over (misses.cpp) ---------------------------------------------------
    void TimerMissJumpTimer();
    void TimerMissNotePimboTimer();
    void TimerMissNoteKernoTimer();
    void TogliVita();
    void TimerOverTimer();
    void TimerOver2Timer();

    // ---- Interludes (interludes.cpp) ---------------------------------------------------------
    void TimerBonusTimer();
    void TimerBlinkTimer();

private:
    // Draws digit d (0..9) into digit place p (1..4), or a blank for d < 0.
    void ShowDigit(int p, int d);
    void ShowReading(int d1, int d2, int d3, int d4);
    void SetSegment(std::string_view name, bool lit) { Segments[name].SetVisible(lit); }
    bool Lit(std::string_view name) const { return Segments[name].Visible(); }
    void StartTimer(Timer& t, int interval);
    void Stroke();
    void Move(bool left);
    // The front panel's game buttons share their steps; `gameA` picks which.
    void GamePress(bool gameA, MouseButton button);
    void GameRelease(bool gameA, MouseButton button);
    void DrawQuietColumn();

    WallClock& wallClock_;
    // Whether the press of each of GAME A, GAME B and TIME did more than hide its picture: its
    // release acts only then.
    bool gameAPressActed_ = false;
    bool gameBPressActed_ = false;
    bool timePressActed_ = false;
};

} // namespace kb
