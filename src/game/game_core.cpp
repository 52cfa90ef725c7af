#include "game/game_core.h"

#include "settings/setting_names.h"

namespace kb {

GameCore::GameCore(const SegmentModel::PictureLookup& pictures, SoundLibrary& soundLibrary,
                   WallClock& wallClock)
    : Segments(pictures), Sound(soundLibrary),
      TimerClock(Clock.Add("TimerClock", 1, [this] { TimerClockTimer(); })),
      TimerMusicaAvvio(Clock.Add("TimerMusicaAvvio", 1, [this] { TimerMusicaAvvioTimer(); })),
      TimerJump(Clock.Add("TimerJump", 1, [this] { TimerJumpTimer(); })),
      TimerMissJump(Clock.Add("TimerMissJump", 1, [this] { TimerMissJumpTimer(); })),
      TimerHammer(Clock.Add("TimerHammer", 150, [this] { TimerHammerTimer(); })),
      TimerNoteOut(Clock.Add("TimerNoteOut", 350, [this] { TimerNoteOutTimer(); })),
      TimerGioco(Clock.Add("TimerGioco", 500, [this] { TimerGiocoTimer(); })),
      TimerPimbo(Clock.Add("TimerPimbo", 300, [this] { TimerPimboTimer(); })),
      TimerMissNotePimbo(Clock.Add("TimerMissNotePimbo", 1, [this] { TimerMissNotePimboTimer(); })),
      TimerMissNoteKerno(Clock.Add("TimerMissNoteKerno", 1, [this] { TimerMissNoteKernoTimer(); })),
      TimerBonus(Clock.Add("TimerBonus", 1, [this] { TimerBonusTimer(); })),
      TimerBlink(Clock.Add("TimerBlink", 1, [this] { TimerBlinkTimer(); })),
      TimerOver(Clock.Add("TimerOver", 1700, [this] { TimerOverTimer(); })),
      TimerOver2(Clock.Add("TimerOver2", 300000, [this] { TimerOver2Timer(); })),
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
    GameMode = 3;
}

void GameCore::BloccaTimers() {
    for (Timer* t : {&TimerMusicaAvvio, &TimerBonus, &TimerJump, &TimerHammer, &TimerNoteOut,
                     &TimerGioco, &TimerPimbo, &TimerMissJump, &TimerMissNotePimbo,
                     &TimerMissNoteKerno, &TimerBlink, &TimerOver, &TimerOver2})
        t->SetEnabled(false);
}

void GameCore::MostraScenetta(unsigned n) {
    Lcd.MostraScenetta(n);
    if (n == 6) TimerMusicaAvvio.SetEnabled(false);
}

std::uint32_t GameCore::Random(std::uint32_t n) const {
    return ClockSeededDraw(wallClock_.Utc().Milliseconds(), n);
}

void GameCore::Im_BaseMouseDown(int x, int y) {
    DragX = x;
    DragY = y;
}

void GameCore::Im_BaseMouseMove(bool leftButtonHeld, int x, int y, int& left, int& top) const {
    if (!leftButtonHeld) return;
    top = top + y - DragY;
    left = left + x - DragX;
}

} // namespace kb
