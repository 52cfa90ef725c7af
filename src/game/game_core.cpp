/*
 * Builds the device's state object and holds the helpers its sequences share: the start-up reset,
 * starting and stopping timers, whole-screen pictures and random draws. Play advances through
 * timer callbacks, each bound here to a member function, and they all work on the same member
 * variables, so a sequence goes on only while its timer is enabled. FormCreate has to run after
 * construction and before any button is used, since it fills the index and density tables and
 * leaves the device in its all-lit state.
 */
#include "game/game_core.h"

#include "game/clock_seeded_draw.h"
#include "settings/setting_names.h"

namespace kb {

// Members are initialised in the order the class declares them, so timers_ must stay declared
// ahead of the timers that are added through it. Each callback captures this, which is why the
// core can't be copied.
GameCore::GameCore(const SegmentModel::PictureLookup& pictures, SampleBank& sound,
                   WallClock& wallClock, Scheduler& timers)
    : Segments(pictures), sound_(sound), timers_(timers),
      TimerClock(timers_.Add("TimerClock", 1, [this] { TimerClockTimer(); })),
      TimerMusicaAvvio(timers_.Add("TimerMusicaAvvio", 1, [this] { TimerMusicaAvvioTimer(); })),
      TimerJump(timers_.Add("TimerJump", 1, [this] { TimerJumpTimer(); })),
      TimerMissJump(timers_.Add("TimerMissJump", 1, [this] { TimerMissJumpTimer(); })),
      TimerHammer(timers_.Add("TimerHammer", 150, [this] { TimerHammerTimer(); })),
      TimerNoteOut(timers_.Add("TimerNoteOut", 350, [this] { TimerNoteOutTimer(); })),
      TimerGioco(timers_.Add("TimerGioco", 500, [this] { TimerGiocoTimer(); })),
      TimerPimbo(timers_.Add("TimerPimbo", 300, [this] { TimerPimboTimer(); })),
      TimerMissNotePimbo(
          timers_.Add("TimerMissNotePimbo", 1, [this] { TimerMissNotePimboTimer(); })),
      TimerMissNoteKerno(
          timers_.Add("TimerMissNoteKerno", 1, [this] { TimerMissNoteKernoTimer(); })),
      TimerBonus(timers_.Add("TimerBonus", 1, [this] { TimerBonusTimer(); })),
      TimerBlink(timers_.Add("TimerBlink", 1, [this] { TimerBlinkTimer(); })),
      TimerOver(timers_.Add("TimerOver", 1700, [this] { TimerOverTimer(); })),
      TimerOver2(timers_.Add("TimerOver2", 300000, [this] { TimerOver2Timer(); })),
      wallClock_(wallClock) {}

// Keeps a pointer to the store, so the store must outlive the core's use of it.
void GameCore::FormCreate(IntegerStore& settings) {
    Segments.SharePictures();
    Segments.FillIndexTables();
    FillDensityTable(DensityTable);
    settings_ = &settings;
    HiScoreA = settings_->ReadInteger(setting::HiScoreARead, HiScoreA);
    HiScoreB = settings_->ReadInteger(setting::HiScoreBRead, HiScoreB);
    RiempiSchermo();
    InGame = false;
    ControlsOn = false;
    HammerArmed = false;
    // ACL does nothing in this state; GAME A, GAME B or TIME leads out of it, and they act because
    // InGame is false.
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
            {"SoundOn", sound_.SoundOn},
            {"DragX", DragX},
            {"DragY", DragY},
            {"SplashPending", SplashPending}};
}

std::array<const Timer*, 14> GameCore::GameTimers() const {
    return {TimerClock.get(),         TimerMusicaAvvio.get(), TimerJump.get(),
            TimerMissJump.get(),      TimerHammer.get(),      TimerNoteOut.get(),
            TimerGioco.get(),         TimerPimbo.get(),       TimerMissNotePimbo.get(),
            TimerMissNoteKerno.get(), TimerBonus.get(),       TimerBlink.get(),
            TimerOver.get(),          TimerOver2.get()};
}

// Only disables: no interval or step counter is reset. The front panel's press handlers stop
// TimerClock themselves right after this call.
void GameCore::BloccaTimers() {
    for (Timer* t : {TimerMusicaAvvio.get(), TimerBonus.get(), TimerJump.get(), TimerHammer.get(),
                     TimerNoteOut.get(), TimerGioco.get(), TimerPimbo.get(), TimerMissJump.get(),
                     TimerMissNotePimbo.get(), TimerMissNoteKerno.get(), TimerBlink.get(),
                     TimerOver.get(), TimerOver2.get()})
        t->SetEnabled(false);
}

// The intro passes 1 so that its step 0 runs almost at once and then sets the real pace of 550 ms.
void GameCore::StartTimer(Timer& t, int interval) {
    t.SetInterval(interval);
    t.SetEnabled(true);
}

void GameCore::RiempiSchermo() {
    Lcd.RiempiSchermo();
    // The count is set before the marks are drawn from it, so number and picture agree; AvviaGioco
    // puts it back to 0.
    MissCount = 3;
    MostraMiss();
}

void GameCore::SvuotaSchermo() {
    Lcd.SvuotaSchermo();
    MissCount = 0;
    MostraMiss();
}

// Scene 6 is the last of the intro, whose step 13 has no stop of its own and relies on this one.
// The bonus scene also ends on 6 and stops TimerBonus separately.
void GameCore::MostraScenetta(unsigned n) {
    Lcd.MostraScenetta(n);
    if (n == 6) TimerMusicaAvvio->SetEnabled(false);
}

std::uint32_t GameCore::Random(std::uint32_t n) const {
    return ClockSeededDraw(wallClock_.Utc().Milliseconds(), n);
}

} // namespace kb
