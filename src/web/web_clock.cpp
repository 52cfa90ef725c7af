#include "web/web_clock.h"

#include "web/web_hooks.h"

namespace kb::web {

TimeOfDay WebWallClock::Local() const {
    if (useVirtual_) return virtual_.Local();
    return TimeOfDay::FromMilliseconds(static_cast<std::int64_t>(LocalMsOfDay()));
}

TimeOfDay WebWallClock::Utc() const {
    if (useVirtual_) return virtual_.Utc();
    return TimeOfDay::FromMilliseconds(static_cast<std::int64_t>(UtcMsOfDay()));
}

void WebWallClock::AwaitNextMillisecond() {
    if (useVirtual_) {
        virtual_.AwaitNextMillisecond();
        return;
    }
    // The page cannot sleep for a millisecond; the clock moves on within one.
    const double start = EpochMs();
    while (EpochMs() == start) {
    }
}

} // namespace kb::web
