#pragma once

#include "game/game_core.h"

#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <string>

namespace kb {

// A player of our own, for soaks and benchmarks. It plays as a person at the device does: it
// looks at the lit segments, and it acts only through the three game keys and the front panel's
// buttons; it never reads or sets the core's variables. `skill` (0 to 1) sets how soon it looks
// again and how seldom it errs: at 1 it reacts within tens of milliseconds and hardly ever
// jumps the wrong way, at 0 it looks about twice a second and often does. Everyone tires: the
// longer a game lasts, the slower and clumsier it gets, so every game ends. Now and then it gives
// up on a game by pressing ACL while a miss is being shown.
class Bot {
public:
    Bot(GameCore& core, std::uint64_t seed, double skill);

    // For the games it starts from now on.
    void SetSkill(double skill);
    void PlayGameA(bool gameA) { gameA_ = gameA; }

    // When it next looks at the screen or moves a finger.
    Millis NextWake() const { return wake_; }
    // At NextWake() (or later, if the device kept the thread busy): one look, or one press or
    // release, at the time `now`.
    void Wake(Millis now);

    // What its last wake did to the device ("key down 37", "press GAME B", ...); empty when it
    // only looked.
    const std::string& LastAction() const { return action_; }

private:
    enum class Phase { StartGame, HoldGameButton, Play, AfterGame, HoldAcl };

    int StandingOn() const;
    bool MissShown() const;
    int MarksShown() const;
    void Look(Millis now);
    void PlayOn(Millis now, int on);
    void Press(int key, Millis now, Millis holdMs);
    double Tired(Millis now) const;
    Millis ThinkMs(Millis now);
    double Uniform() { return std::uniform_real_distribution<double>(0.0, 1.0)(rng_); }
    Millis Between(Millis lo, Millis hi) {
        return std::uniform_int_distribution<Millis>(lo, hi)(rng_);
    }

    GameCore& core_;
    std::mt19937_64 rng_;
    // The dog beyond the platforms, in the air or fallen; the three miss marks.
    std::array<const Segment*, 4> offTheEnds_;
    std::array<const Segment*, 3> marks_;
    double skill_;
    double gameSkill_ = 0;
    bool gameA_ = false;

    Phase phase_ = Phase::StartGame;
    Millis wake_ = 0;
    std::string action_;

    // The game under way.
    Millis gameStart_ = 0;
    Millis nextLook_ = 0;
    bool sawDog_ = false;     // play has begun: the intro's waking birds are no miss
    bool judgedMiss_ = false; // the miss being shown has been judged (give up or not)
    int marksWhenJudged_ = 0;
    int heldKey_ = 0; // at most one key is held; 0 none
    Millis releaseAt_ = 0;
    // Since when a note has stood in row 4, and in row 3, of each column (0: none there).
    Millis row4Since_[5] = {};
    Millis row3Since_[5] = {};
    // What it has learnt of the game's pace: a beat of the music, and a jump.
    int hands_ = 0;
    Millis handsChanged_ = 0;
    Millis beatMs_ = 500;
    Millis jumpMs_ = 600;
    Millis jumpedAt_ = 0; // an arrow pressed; the jump ends when the dog is seen standing
};

// Lets virtual time run to `limit`, or until `done` says so, with the player at the device:
// every timer run and every wake of the player, in time order; a wake due in the same
// millisecond as timer runs comes after them. `afterWake` is told after each wake, with the
// time it began.
void PlayUntil(Scheduler& timers, Bot& bot, Millis limit, const std::function<bool()>& done = {},
               const std::function<void(Millis)>& afterWake = {});

} // namespace kb
