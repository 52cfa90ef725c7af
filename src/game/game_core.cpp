#include "game/game_core.h"

#include "game/clock_seeded_draw.h"
#include "settings/setting_names.h"

namespace kb {

GameCore::GameCore(const SegmentModel::PictureLookup& pictures, SoundLibrary& soundLibrary,
                   WallClock& wallClock, Scheduler& timers)
    : Segments(pictures), Sound(soundLibrary), Timers(timers),
      TimerClock(Timers.Add("TimerClock", 1, [this] { TimerClockTimer(); })),
      TimerMusicaAvvio(Timers.Add("TimerMusicaAvvio", 1, [this] { TimerMusicaAvvioTimer(); })),
      TimerJump(Timers.Add("TimerJump", 1, [this] { TimerJumpTimer(); })),
      TimerMissJump(Timers.Add("TimerMissJump", 1, [this] { TimerMissJumpTimer(); })),
      TimerHammer(Timers.Add("TimerHammer", 150, [this] { TimerHammerTimer(); })),
      TimerNoteOut(Timers.Add("TimerNoteOut", 350, [this] { TimerNoteOutTimer(); })),
      TimerGioco(Timers.Add("TimerGioco", 500, [this] { TimerGiocoTimer(); })),
      TimerPimbo(Timers.Add("TimerPimbo", 300, [this] { TimerPimboTimer(); })),
      TimerMissNotePimbo(
          Timers.Add("TimerMissNotePimbo", 1, [this] { TimerMissNotePimboTimer(); })),
      TimerMissNoteKerno(
          Timers.Add("TimerMissNoteKerno", 1, [this] { TimerMissNoteKernoTimer(); })),
      TimerBonus(Timers.Add("TimerBonus", 1, [this] { TimerBonusTimer(); })),
      TimerBlink(Timers.Add("TimerBlink", 1, [this] { TimerBlinkTimer(); })),
      TimerOver(Timers.Add("TimerOver", 1700, [this] { TimerOverTimer(); })),
      TimerOver2(Timers.Add("TimerOver2", 300000, [this] { TimerOver2Timer(); })),
      wallClock_(wallClock) {}

void GameCore::FormCreate(IntegerStore& settings) {
    Segments.SharePictures();
    Segments.FillIndexTables();
    FillDensityTable(DensityTable);
    Settings = &settings;
    HiScoreA = Settings->ReadInteger(setting::HiScoreARead, HiScoreA);
    HiScoreB = Settings->ReadInteger(setting::HiScoreBRead, HiScoreB);
    RiempiSchermo();
    InGame = false;
    ControlsOn = false;
    HammerArmed = false;
    GameMode = DeviceMode::AllLit;
}

std::vector<GameCore::NamedValue> GameCore::StateVariables() const {
    return {{"InGame", InGame},
            {"ControlsOn", ControlsOn},
            {"HammerArmed", HammerArmed},
            {"MissCount", MissCount},
            {"GameMode", static_cast<int>(GameMode)},
            {"QuietColumn", QuietColumn},
            {"Score", Score},
            {"HitPoints", HitPoints},
            {"HiScoreA", HiScoreA},
            {"HiScoreB", HiScoreB},
            {"KernoPos", KernoPos},
            {"MovedLeft", MovedLeft},
            {"BonusMode", BonusMode},
            {"SpawnLimit", SpawnLimit},
            {"NoteBank", NoteBank},
            {"SeqStep", SeqStep},
            {"ClearBlinks", ClearBlinks},
            {"BounceStep", BounceStep},
            {"BlinkMode", static_cast<int>(BlinkMode)},
            {"BounceColumn", BounceColumn},
            {"TickColumn", TickColumn},
            {"PianoPhase", PianoPhase},
            {"BonusStep", BonusStep},
            {"ZPhase", ZPhase},
            {"PimboMissStep", PimboMissStep},
            {"RunState", static_cast<int>(RunState)},
            {"Stage", Stage},
            {"SoundOn", Sound.SoundOn},
            {"DragX", DragX},
            {"DragY", DragY},
            {"SplashPending", SplashPending}};
}

std::array<Timer*, 14> GameCore::GameTimers() const {
    return {&TimerClock,   &TimerMusicaAvvio, &TimerJump,  &TimerMissJump,      &TimerHammer,
            &TimerNoteOut, &TimerGioco,       &TimerPimbo, &TimerMissNotePimbo, &TimerMissNoteKerno,
            &TimerBonus,   &TimerBlink,       &TimerOver,  &TimerOver2};
}

void GameCore::BloccaTimers() {
    for (Timer* t : {&TimerMusicaAvvio, &TimerBonus, &TimerJump, &TimerHammer, &TimerNoteOut,
                     &TimerGioco, &TimerPimbo, &TimerMissJump, &TimerMissNotePimbo,
                     &TimerMissNoteKerno, &TimerBlink, &TimerOver, &TimerOver2})
        t->SetEnabled(false);
}

void GameCore::StartTimer(Timer& t, int interval) {
    t.SetInterval(interval);
    t.SetEnabled(true);
}

void GameCore::RiempiSchermo() {
    Lcd.RiempiSchermo();
    MissCount = 3;
    MostraMiss();
}

void GameCore::SvuotaSchermo() {
    Lcd.SvuotaSchermo();
    MissCount = 0;
    MostraMiss();
}

void GameCore::MostraScenetta(unsigned n) {
    Lcd.MostraScenetta(n);
    if (n == 6) TimerMusicaAvvio.SetEnabled(false);
}

std::uint32_t GameCore::Random(std::uint32_t n) const {
    return ClockSeededDraw(wallClock_.Utc().Milliseconds(), n);
}

} // namespace kb
