#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kb {

using Millis = std::int64_t;

class Scheduler;

// An interval timer as the game sequences rely on it: setting a value it already has changes
// nothing; enabling it, or giving an enabled timer a new interval, starts a full period from
// that moment; at most one run is ever pending.
class Timer {
public:
    bool Enabled() const { return enabled_; }
    int Interval() const { return interval_; }
    std::string_view Name() const { return name_; }
    // When the next run is due, if the timer is going to run at all.
    std::optional<Millis> Due() const {
        if (due_ == kNever) return std::nullopt;
        return due_;
    }
    void SetEnabled(bool enabled);
    void SetInterval(int interval);

private:
    friend class Scheduler;
    Timer(Scheduler& owner, std::string name, int interval, std::function<void()> handler)
        : owner_(owner), name_(std::move(name)), interval_(interval), handler_(std::move(handler)) {
    }
    void Arm();
    static Millis After(Millis now, int interval);

    static constexpr Millis kNever = std::numeric_limits<Millis>::max();

    Scheduler& owner_;
    std::string name_;
    int interval_;
    bool enabled_ = false;
    Millis due_ = kNever;
    std::function<void()> handler_;
};

// Keeps the timers on a millisecond clock that it is told, never reads. Runs due in the same
// millisecond go in the order the timers were added.
class Scheduler {
public:
    Scheduler() = default;
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Timers are created disabled.
    Timer& Add(std::string name, int interval, std::function<void()> handler);

    Millis Now() const { return now_; }
    // The earliest time a run is due, if any timer will run at all.
    std::optional<Millis> NextDue() const;

    // Virtual time: runs every timer that falls due up to `until`, each at its own millisecond.
    void AdvanceTo(Millis until);
    // Real time: the clock already reads `now`; every overdue timer runs once, now.
    void CatchUpTo(Millis now);
    // Time that passes while a handler is busy; the runs it makes due wait until it returns.
    void Pass(Millis ms) { now_ += ms; }

    const std::vector<std::unique_ptr<Timer>>& Timers() const { return timers_; }

    // Told of every run, before its handler.
    std::function<void(const Timer&)> onRun;
    // Told of every run once its handler has returned.
    std::function<void(const Timer&)> afterRun;
    // Told when a change of a timer brings the earliest due run forward, with its new moment: a
    // driver in real time wakes for it then, and no caller has to remember to wake it. A run's
    // own next period never comes earlier than the run, so the runs themselves tell nothing.
    std::function<void(Millis due)> onEarlierDue;
    // Set by a driver in real time: brings the clock to the present, running what is overdue.
    // Input calls BringToPresent before it changes timers, so that the periods it starts count
    // from the moment of the input; on a virtual clock, which only moves when told, it does
    // nothing.
    std::function<void()> toPresent;
    void BringToPresent() {
        if (toPresent) toPresent();
    }

private:
    friend class Timer;
    Timer* EarliestDue(Millis until) const;
    void Run(Timer& t);
    // `t` has just been armed earlier than it was.
    void NoteEarlier(const Timer& t) const;

    Millis now_ = 0;
    std::vector<std::unique_ptr<Timer>> timers_;
};

} // namespace kb
