#include "time/scheduler.h"

#include <algorithm>

namespace kb {

Millis Timer::After(Millis now, int interval) {
    // Far enough in the future is never: the sum must not wrap round to the past.
    if (interval <= 0 || now >= kNever - interval) return kNever;
    return now + interval;
}

void Timer::Arm() {
    const Millis was = due_;
    due_ = enabled_ ? After(owner_.now_, interval_) : kNever;
    if (due_ < was) owner_.NoteEarlier(*this);
}

void Timer::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Arm();
}

void Timer::SetInterval(int interval) {
    if (interval == interval_) return;
    interval_ = interval;
    if (enabled_) Arm();
}

Timer& Scheduler::Add(std::string name, int interval, std::function<void()> handler) {
    timers_.push_back(
        std::unique_ptr<Timer>(new Timer(*this, std::move(name), interval, std::move(handler))));
    return *timers_.back();
}

std::optional<Millis> Scheduler::NextDue() const {
    Millis best = Timer::kNever;
    for (const auto& t : timers_) best = std::min(best, t->due_);
    if (best == Timer::kNever) return std::nullopt;
    return best;
}

void Scheduler::NoteEarlier(const Timer& t) const {
    if (!onEarlierDue) return;
    for (const auto& other : timers_)
        if (other.get() != &t && other->due_ <= t.due_) return;
    onEarlierDue(t.due_);
}

Timer* Scheduler::EarliestDue(Millis until) const {
    Timer* best = nullptr;
    for (const auto& t : timers_)
        if (t->due_ != Timer::kNever && t->due_ <= until && (!best || t->due_ < best->due_))
            best = t.get();
    return best;
}

void Scheduler::Run(Timer& t) {
    // The next period counts from this run, so a late run never makes up for lost time.
    t.due_ = Timer::After(now_, t.interval_);
    if (onRun) onRun(t);
    if (t.handler_) t.handler_();
    if (afterRun) afterRun(t);
}

void Scheduler::AdvanceTo(Millis until) {
    while (Timer* t = EarliestDue(until)) {
        now_ = std::max(now_, t->due_);
        Run(*t);
    }
    now_ = std::max(now_, until);
}

void Scheduler::CatchUpTo(Millis now) {
    now_ = std::max(now_, now);
    // Every run made here re-arms at least a millisecond ahead, so each timer runs once.
    while (Timer* t = EarliestDue(now_)) Run(*t);
}

} // namespace kb
