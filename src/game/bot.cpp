#include "game/bot.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace kb {
namespace {

constexpr Millis kNever = std::numeric_limits<Millis>::max();

} // namespace

Bot::Bot(GameCore& core, std::uint64_t seed, double skill)
    : core_(core),
      rng_(seed), offTheEnds_{&core.Segments["Im_Kerno0up"], &core.Segments["Im_Kerno0down"],
                              &core.Segments["Im_Kerno5down"], core.Segments.KernoPose[4].Jump},
      marks_{&core.Segments["Im_Miss1"], &core.Segments["Im_Miss2"], &core.Segments["Im_Miss3"]} {
    SetSkill(skill);
}

void Bot::SetSkill(double skill) {
    skill_ = std::clamp(skill, 0.0, 1.0);
}

int Bot::StandingOn() const {
    for (int p = 1; p <= 4; ++p)
        if (core_.Segments.KernoPose[p].Stand->Visible()) return p;
    return 0;
}

// A bird awake, or the dog off the platforms: a miss is being shown.
bool Bot::MissShown() const {
    for (int c = 1; c <= 4; ++c)
        if (core_.Segments.PimboSeg[c].U->Visible()) return true;
    for (const Segment* dog : offTheEnds_)
        if (dog->Visible()) return true;
    return false;
}

int Bot::MarksShown() const {
    int marks = 0;
    for (const Segment* mark : marks_) marks += mark->Visible() ? 1 : 0;
    return marks;
}

// Minutes of play past what the player can keep up: a skilled player lasts about an hour, a
// poor one a few minutes.
double Bot::Tired(Millis now) const {
    const double minutes = static_cast<double>(now - gameStart_) / 60000.0;
    return std::max(0.0, minutes - (8.0 + 45.0 * std::pow(gameSkill_, 6.0)));
}

// How long until it looks again: quick for a skilled player, slower once it tires.
Millis Bot::ThinkMs(Millis now) {
    const double base = 25.0 + 475.0 * std::pow(1.0 - gameSkill_, 1.5);
    const double ms = base * (1.0 + Tired(now) / 4.0) * (0.6 + 0.8 * Uniform());
    return std::max<Millis>(1, static_cast<Millis>(ms));
}

void Bot::Press(int key, Millis now, Millis holdMs) {
    core_.FormKeyDown(key);
    heldKey_ = key;
    releaseAt_ = now + holdMs;
    action_ = "key down " + std::to_string(key);
}

void Bot::Wake(Millis now) {
    action_.clear();
    switch (phase_) {
    case Phase::AfterGame:
    case Phase::StartGame:
        if (gameA_)
            core_.Puls_GameAMouseDown(MouseButton::Left);
        else
            core_.Puls_GameBMouseDown(MouseButton::Left);
        action_ = gameA_ ? "press GAME A" : "press GAME B";
        phase_ = Phase::HoldGameButton;
        wake_ = now + Between(80, 400);
        return;
    case Phase::HoldGameButton:
        if (gameA_)
            core_.Puls_GameAMouseUp(MouseButton::Left);
        else
            core_.Puls_GameBMouseUp(MouseButton::Left);
        action_ = gameA_ ? "release GAME A" : "release GAME B";
        phase_ = Phase::Play;
        gameStart_ = now;
        gameSkill_ = skill_;
        sawDog_ = false;
        judgedMiss_ = false;
        std::fill(std::begin(row4Since_), std::end(row4Since_), 0);
        std::fill(std::begin(row3Since_), std::end(row3Since_), 0);
        hands_ = 0;
        handsChanged_ = 0;
        beatMs_ = 500;
        jumpMs_ = 600;
        jumpedAt_ = 0;
        nextLook_ = now + ThinkMs(now);
        wake_ = nextLook_;
        return;
    case Phase::HoldAcl:
        core_.Sh_ACLMouseUp(MouseButton::Left);
        action_ = "release ACL";
        phase_ = Phase::StartGame;
        wake_ = now + Between(300, 3000);
        return;
    case Phase::Play:
        break;
    }

    if (heldKey_ != 0 && now >= releaseAt_) {
        core_.FormKeyUp(heldKey_);
        action_ = "key up " + std::to_string(heldKey_);
        heldKey_ = 0;
    } else if (now >= nextLook_) {
        nextLook_ = now + ThinkMs(now);
        Look(now);
        if (phase_ != Phase::Play) return;
    }
    wake_ = heldKey_ != 0 ? std::min(releaseAt_, nextLook_) : nextLook_;
}

void Bot::Look(Millis now) {
    if (marks_[2]->Visible()) {
        // The third miss: the game is over, or is about to be. Let go of the keys first.
        if (heldKey_ != 0) return;
        phase_ = Phase::AfterGame;
        // Mostly a short pause; now and then long enough for the clock to come back.
        wake_ = now + (Uniform() < 0.03 ? Between(300000, 320000) : Between(1800, 6000));
        return;
    }
    const int on = StandingOn();
    if (on != 0) sawDog_ = true;
    if (judgedMiss_ && MarksShown() != marksWhenJudged_) judgedMiss_ = false;
    if (sawDog_ && MissShown()) {
        // A miss is under way. Once in a while the player gives up on the game.
        if (judgedMiss_) return;
        judgedMiss_ = true;
        marksWhenJudged_ = MarksShown();
        if (heldKey_ == 0 && Uniform() < 0.03 + 0.03 * (1.0 - gameSkill_)) {
            core_.Sh_ACLMouseDown(MouseButton::Left);
            action_ = "press ACL";
            phase_ = Phase::HoldAcl;
            wake_ = now + Between(60, 300);
        }
        return;
    }
    if (on != 0) PlayOn(now, on);
}

void Bot::PlayOn(Millis now, int on) {
    const SegmentModel& seg = core_.Segments;
    // The pianist moves his hands on every beat of the game: how long a beat lasts.
    int hands = 0;
    for (int h = 1; h <= 3; ++h) hands |= seg.TavoHand[h]->Visible() ? 1 << h : 0;
    if (hands != hands_) {
        const Millis beat = now - handsChanged_;
        if (handsChanged_ != 0 && beat < 2 * beatMs_ + 100) beatMs_ = (3 * beatMs_ + beat) / 4;
        hands_ = hands;
        handsChanged_ = now;
    }
    // How long a jump takes: from the key to the dog standing again.
    if (jumpedAt_ != 0) {
        jumpMs_ = std::max<Millis>(40, (jumpMs_ + (now - jumpedAt_)) / 2);
        jumpedAt_ = 0;
    }
    for (int c = 1; c <= 4; ++c) {
        const bool r4 = seg.NoteSeg[c][4]->Visible();
        const bool r3 = seg.NoteSeg[c][3]->Visible();
        row4Since_[c] = r4 ? (row4Since_[c] != 0 ? row4Since_[c] : now) : 0;
        row3Since_[c] = r3 ? (row3Since_[c] != 0 ? row3Since_[c] : now) : 0;
    }
    if (heldKey_ != 0) return;                         // one key at a time
    if (Uniform() < 0.15 * (1.0 - gameSkill_)) return; // looked away
    if (row4Since_[on] != 0) {
        Press(vk::Control, now, Between(30, 90));
        return;
    }

    // A note leaves row 4 at its column's fourth beat after it came: go for the one that leaves
    // first among those there is still time to reach; else stand ready under the next to come.
    const Millis step = jumpMs_ + 30;
    int target = 0;
    Millis soonest = 0;
    for (int c = 1; c <= 4; ++c) {
        if (row4Since_[c] == 0) continue;
        const Millis leaves = row4Since_[c] + 4 * beatMs_;
        if (leaves - now < std::abs(c - on) * step) continue;
        if (target == 0 || leaves < soonest) target = c, soonest = leaves;
    }
    for (int c = 1; c <= 4 && soonest == 0; ++c)
        if (row3Since_[c] != 0 && (target == 0 || row3Since_[c] < row3Since_[target])) target = c;
    if (target == 0 || target == on) {
        // Nothing coming: the eyes can rest a little longer.
        nextLook_ += ThinkMs(now);
        return;
    }

    int key = target < on ? vk::Left : vk::Right;
    if (Uniform() < 0.12 * (1.0 - gameSkill_) + 0.01 * Tired(now))
        key = key == vk::Left ? vk::Right : vk::Left; // the wrong way, off an end perhaps
    Press(key, now, Between(20, 70));
    jumpedAt_ = now;
}

void PlayUntil(Scheduler& timers, Bot& bot, Millis limit, const std::function<bool()>& done,
               const std::function<void(Millis)>& afterWake) {
    // The next run, known again after each run and after each wake that moved a finger: a look
    // alone changes no timer.
    Millis due = timers.NextDue().value_or(kNever);
    while (!done || !done()) {
        const Millis wake = bot.NextWake();
        if (due <= wake) {
            if (due > limit) break;
            timers.AdvanceTo(due);
            due = timers.NextDue().value_or(kNever);
            continue;
        }
        if (wake > limit) break;
        // Nothing falls due before the wake, so time can simply pass.
        if (wake > timers.Now()) timers.Pass(wake - timers.Now());
        const Millis at = timers.Now();
        bot.Wake(at);
        if (!bot.LastAction().empty()) due = timers.NextDue().value_or(kNever);
        if (afterWake) afterWake(at);
    }
}

} // namespace kb
