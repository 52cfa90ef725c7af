// A thousand games played by the bot on the virtual clock, with the rules' invariants checked
// after every timer run and every move of the player.
//
// Checked while a game is on (InGame) and no blink draws on the screen (the score blink only
// toggles the digits, which nothing here reads, so it does not count): the miss count is 0..3 and
// the marks show it; no column has notes in two adjacent rows; the dog is in exactly one place or
// not shown; the stage is 1..20. Always: every enabled timer has an interval above 0; every run
// comes exactly when it was due (or, when a handler kept the thread busy past that time, as soon
// as it returned), and every timer a handler or a key starts or re-times is due one full interval
// from then. At every game over and at the end of a session, the best scores held and stored equal
// the stored ones at the start or the larger reduced score of a game that reached its game over.
#include "game/bot.h"
#include "game_rig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iostream>
#include <map>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace kb::test {
namespace {

enum class End { Fall, NoteAtTheTop, Acl };

struct GameResult {
    bool gameA;
    int score; // before the game over reduces it
    End end;
    Millis length;
};

// Best scores stored before a session: mostly beatable, now and then past what a reduced score
// can reach.
std::vector<std::pair<std::string, int>> StoredAtStart(std::uint64_t seed) {
    std::mt19937_64 rng(seed * 7919 + 1);
    auto best = [&] { return static_cast<int>(rng() % 1300); };
    return {{"HiscoreA", best()}, {"HiscoreB", best()}};
}

class SoakSession {
public:
    explicit SoakSession(std::uint64_t seed)
        : seed_(seed), rng_(seed), rig_(StoredAtStart(seed), /*soundOn=*/false),
          bot_(rig_.core, seed, 0.5), timers_(rig_.core.GameTimers()) {
        GameCore& core = rig_.core;
        bestA_ = core.HiScoreA;
        bestB_ = core.HiScoreB;
        rig_.clock.Set(TimeOfDay::FromMilliseconds(static_cast<Millis>(rng_() % 86400000)));
        rig_.timers.onRun = [this](const Timer& t) { BeforeRun(t); };
        rig_.timers.afterRun = [this](const Timer& t) { AfterEvent(IndexOf(t), start_); };
        ListDogPlaces();
        Snapshot();
        NextGame();
    }

    // Plays `games` games, or stops at the first fault found.
    const std::vector<GameResult>& Play(int games) {
        const Millis limit = rig_.now() + Millis{24} * 3600 * 1000 * games;
        PlayUntil(
            rig_.timers, bot_, limit,
            [&] { return failed_ || static_cast<int>(results_.size()) >= games; },
            [&](Millis at) {
                // A look that moved no finger changes nothing.
                if (!bot_.LastAction().empty()) AfterEvent(-1, at);
            });
        if (!failed_ && static_cast<int>(results_.size()) < games)
            Fault("a game that did not end within a virtual day");
        if (!failed_) CheckBestScores();
        return results_;
    }

    Millis VirtualTime() const { return rig_.now(); }
    long long Events() const { return events_; }

    // How often the games went through the rarer turns of the rules.
    struct Seen {
        int missClearings = 0, doublePoints = 0, stageWraps = 0, aclAtGameOverPending = 0,
            backToTheClock = 0, lateAfterBusy = 0;
        void Add(const Seen& o) {
            missClearings += o.missClearings, doublePoints += o.doublePoints;
            stageWraps += o.stageWraps, aclAtGameOverPending += o.aclAtGameOverPending;
            backToTheClock += o.backToTheClock, lateAfterBusy += o.lateAfterBusy;
        }
    };
    const Seen& Turns() const { return seen_; }

private:
    int IndexOf(const Timer& t) const {
        for (int i = 0; i < 14; ++i)
            if (timers_[i] == &t) return i;
        return -2;
    }

    void NextGame() {
        // Most players are fair; a few are very good.
        const double u = std::uniform_real_distribution<double>(0.0, 1.0)(rng_);
        bot_.SetSkill(u < 0.05 ? 0.96 + 0.04 * u / 0.05 : 0.2 + 0.72 * (u - 0.05) / 0.95);
        bot_.PlayGameA(rng_() % 2 == 0);
    }

    void Snapshot() {
        for (int i = 0; i < 14; ++i) due_[i] = timers_[i]->Due();
    }

    void BeforeRun(const Timer& t) {
        const int i = IndexOf(t);
        const Millis now = rig_.now();
        start_ = now;
        if (!due_[i]) return Fault("ran while switched off", i);
        if (now == *due_[i]) return;
        // Due while a handler kept the thread busy: it runs as soon as the handler returns.
        if (!(*due_[i] > busyFrom_ && *due_[i] <= busyTo_ && now == busyTo_))
            Fault("ran at " + std::to_string(now) + ", due at " + std::to_string(*due_[i]), i);
        ++seen_.lateAfterBusy;
    }

    // After a timer run (timer >= 0) or a wake of the player (timer -1) that began at `start`.
    void AfterEvent(int timer, Millis start) {
        if (failed_) return;
        ++events_;
        GameCore& core = rig_.core;
        const Millis end = rig_.now();
        if (end > start) busyFrom_ = start, busyTo_ = end;
        for (int i = 0; i < 14; ++i) {
            const Timer& t = *timers_[i];
            const auto due = t.Due();
            if (t.Enabled() && t.Interval() <= 0)
                Fault(std::string(t.Name()) + " enabled with interval " +
                          std::to_string(t.Interval()),
                      timer);
            if (due && (i == timer || due != due_[i]) &&
                (*due < start + t.Interval() || *due > end + t.Interval()))
                Fault(std::string(t.Name()) + " due at " + std::to_string(*due) +
                          " with interval " + std::to_string(t.Interval()),
                      timer);
            due_[i] = due;
        }

        const Timer* ran = timer >= 0 ? timers_[timer] : nullptr;
        seen_.missClearings +=
            ran == core.TimerBlink.get() && core.ClearBlinks == 11 && !core.TimerBlink->Enabled();
        seen_.doublePoints += !bonusBefore_ && core.BonusMode;
        seen_.stageWraps += stageBefore_ == 20 && core.Stage == 1;
        seen_.backToTheClock += ran == core.TimerOver2.get();
        bonusBefore_ = core.BonusMode;
        stageBefore_ = core.Stage;
        if (core.InGame && missesBefore_ == 2 && core.MissCount == 3) {
            pendingScore_ = core.Score;
            if (timer >= 0 && timers_[timer] == core.TimerMissJump.get())
                thirdMiss_ = End::Fall;
            else if (timer >= 0 && timers_[timer] == core.TimerMissNotePimbo.get())
                thirdMiss_ = End::NoteAtTheTop;
            else
                Fault("the third miss counted outside a miss sequence", timer);
        }
        if (!inGameBefore_ && core.InGame) {
            gameA_ = core.GameMode == DeviceMode::GameA;
            gameStart_ = end;
        }
        if (inGameBefore_ && !core.InGame) {
            if (timer >= 0 && timers_[timer] == core.TimerOver.get()) {
                int& best = gameA_ ? bestA_ : bestB_;
                best = std::max(best, pendingScore_ % 1000);
                results_.push_back({gameA_, pendingScore_, thirdMiss_, end - gameStart_});
                CheckBestScores();
            } else if (timer < 0 && bot_.LastAction() == "press ACL") {
                seen_.aclAtGameOverPending += missesBefore_ == 3;
                results_.push_back({gameA_, core.Score, End::Acl, end - gameStart_});
            } else {
                Fault("the game ended otherwise than by its game over or ACL", timer);
            }
            NextGame();
        }
        if (core.InGame && (!core.TimerBlink->Enabled() || core.BlinkMode == BlinkKind::Score)) {
            CheckScreen(timer);
            if (core.Stage < 1 || core.Stage > 20)
                Fault("stage " + std::to_string(core.Stage), timer);
        }
        missesBefore_ = core.MissCount;
        inGameBefore_ = core.InGame;
    }

    void CheckScreen(int timer) {
        const GameCore& core = rig_.core;
        const SegmentModel& s = core.Segments;
        const int m = core.MissCount;
        if (m < 0 || m > 3) return Fault("miss count " + std::to_string(m), timer);
        const bool marks[4] = {marks_[0]->Visible(), marks_[1]->Visible(), marks_[2]->Visible(),
                               marks_[3]->Visible()};
        const bool shown[4] = {m >= 1, m >= 1, m >= 2, m >= 3};
        if (!std::equal(marks, marks + 4, shown))
            return Fault("the marks do not show " + std::to_string(m) + " misses", timer);
        for (int c = 1; c <= 4; ++c)
            for (int r = 1; r <= 4; ++r)
                if (s.NoteSeg[c][r]->Visible() && s.NoteSeg[c][r + 1]->Visible())
                    return Fault("notes in rows " + std::to_string(r) + " and " +
                                     std::to_string(r + 1) + " of column " + std::to_string(c),
                                 timer);
        std::uint32_t dog = 0;
        for (std::size_t i = 0; i < dogSegments_.size(); ++i)
            if (dogSegments_[i]->Visible()) dog |= 1u << i;
        if (dog != 0 && std::find(dogPlaces_.begin(), dogPlaces_.end(), dog) == dogPlaces_.end()) {
            std::string names;
            for (std::size_t i = 0; i < dogSegments_.size(); ++i)
                if (dog & (1u << i)) names += " " + std::string(dogSegments_[i]->Name());
            Fault("the dog is not in one place:" + names, timer);
        }
    }

    // The dog's 19 segments, and each place it can be shown as the set of them lit there:
    // standing or striking on a platform, in the air, fallen at an end.
    void ListDogPlaces() {
        const SegmentModel& s = rig_.core.Segments;
        auto bit = [&](const Segment* seg) {
            dogSegments_.push_back(seg);
            return 1u << (dogSegments_.size() - 1);
        };
        for (int p = 1; p <= 4; ++p) {
            const KernoPoseRecord& k = s.KernoPose[p];
            const std::uint32_t stand = bit(k.Stand), up = bit(k.HammerUp),
                                down = bit(k.HammerDown);
            dogPlaces_.insert(dogPlaces_.end(), {stand | up, stand | down, bit(k.Jump)});
        }
        for (const char* name : {"Im_Kerno0up", "Im_Kerno0down", "Im_Kerno5down"})
            dogPlaces_.push_back(bit(&s[name]));
        for (int m = 0; m < 4; ++m) marks_[m] = &s["Im_Miss" + std::to_string(m)];
    }

    void CheckBestScores() {
        const GameCore& core = rig_.core;
        if (core.HiScoreA != bestA_ || core.HiScoreB != bestB_ ||
            rig_.store.Stored("HiScoreA") != bestA_ || rig_.store.Stored("HiScoreB") != bestB_)
            Fault("best scores " + std::to_string(core.HiScoreA) + " and " +
                      std::to_string(core.HiScoreB) + " (stored " +
                      std::to_string(rig_.store.Stored("HiScoreA").value_or(-1)) + " and " +
                      std::to_string(rig_.store.Stored("HiScoreB").value_or(-1)) + "), expected " +
                      std::to_string(bestA_) + " and " + std::to_string(bestB_),
                  -1);
    }

    void Fault(const std::string& what, int timer = -1) {
        if (failed_) return;
        failed_ = true;
        std::ostringstream event;
        if (timer >= 0)
            event << "timer @" << start_ << " " << timers_[timer]->Name();
        else
            event << "player @" << rig_.now() << " "
                  << (bot_.LastAction().empty() ? "looked" : bot_.LastAction());
        ADD_FAILURE() << "seed " << seed_ << ", game " << results_.size() + 1 << ", after "
                      << event.str() << ": " << what;
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    GameRig rig_;
    Bot bot_;
    std::array<const Timer*, 14> timers_;
    std::array<std::optional<Millis>, 14> due_{};
    Millis start_ = 0;
    Millis busyFrom_ = -1, busyTo_ = -1;
    bool failed_ = false;
    long long events_ = 0;

    Seen seen_;
    bool bonusBefore_ = false;
    int stageBefore_ = 0;
    int missesBefore_ = 0;
    bool inGameBefore_ = false;
    bool gameA_ = false;
    Millis gameStart_ = 0;
    int pendingScore_ = 0;
    End thirdMiss_ = End::Fall;
    int bestA_ = 0, bestB_ = 0;
    std::vector<GameResult> results_;
    std::vector<const Segment*> dogSegments_;
    std::vector<std::uint32_t> dogPlaces_;
    std::array<const Segment*, 4> marks_{};
};

TEST(Soak, AThousandGamesKeepTheRules) {
    constexpr int kSessions = 250;
    constexpr int kGamesPerSession = 4;
    std::vector<GameResult> all;
    Millis virtualMs = 0;
    long long events = 0;
    SoakSession::Seen seen;
    for (int seed = 1; seed <= kSessions; ++seed) {
        SoakSession session(static_cast<std::uint64_t>(seed));
        const auto& results = session.Play(kGamesPerSession);
        all.insert(all.end(), results.begin(), results.end());
        virtualMs += session.VirtualTime();
        events += session.Events();
        seen.Add(session.Turns());
        if (::testing::Test::HasFailure()) break;
    }

    // What the games were like: the bot must reach every way a game ends, and the late game.
    std::map<End, int> ends;
    std::vector<int> scores;
    int past2000 = 0, frozen = 0;
    for (const GameResult& g : all) {
        ++ends[g.end];
        scores.push_back(g.score);
        past2000 += g.score >= 2000;
        frozen += g.score >= (g.gameA ? 1860 : 1790);
    }
    std::sort(scores.begin(), scores.end());
    auto at = [&](double q) { return scores[static_cast<std::size_t>(q * (scores.size() - 1))]; };
    std::cout << "soak: " << all.size() << " games, " << events << " events, "
              << virtualMs / 3600000.0 << " virtual hours; ends: fall " << ends[End::Fall]
              << ", note at the top " << ends[End::NoteAtTheTop] << ", ACL " << ends[End::Acl]
              << "; scores: median " << at(0.5) << ", 90% " << at(0.9) << ", 99% " << at(0.99)
              << ", best " << scores.back() << "; " << frozen << " reached the frozen speed, "
              << past2000 << " passed 2000; " << seen.doublePoints << " double-points periods, "
              << seen.missClearings << " miss clearings, " << seen.stageWraps << " stage wraps, "
              << seen.aclAtGameOverPending << " ACL before a game over, " << seen.backToTheClock
              << " returns to the clock, " << seen.lateAfterBusy
              << " runs late after a busy handler\n";
    if (!::testing::Test::HasFailure()) {
        EXPECT_EQ(all.size(), 1000u);
        EXPECT_GT(ends[End::Fall], 0);
        EXPECT_GT(ends[End::NoteAtTheTop], 0);
        EXPECT_GT(ends[End::Acl], 0);
        EXPECT_GT(past2000, 0);
        EXPECT_GT(seen.doublePoints, 0);
        EXPECT_GT(seen.missClearings, 0);
        EXPECT_GT(seen.stageWraps, 0);
        EXPECT_GT(seen.backToTheClock, 0);
    }
}

} // namespace
} // namespace kb::test
