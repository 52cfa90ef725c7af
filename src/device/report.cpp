#include "device/report.h"

#include <sstream>

namespace kb {

std::optional<std::string> Report(const GameCore& core, std::string_view what) {
    const SegmentModel& segments = core.Segments;
    std::ostringstream o;
    o << what;
    if (what == "state") {
        for (const auto& [name, value] : core.StateVariables()) o << ' ' << name << '=' << value;
    } else if (what == "lit") {
        for (std::string_view name : segments.LitOnScreen()) o << ' ' << name;
    } else if (what == "buttons") {
        for (const char* name : {"Puls_Hit", "Puls_GameA", "Puls_GameB", "Puls_Time"})
            o << ' ' << name << '=' << (segments[name].Visible() ? "shown" : "hidden");
    } else if (what == "readout") {
        o << ' ' << segments.Digits(/*shownOnly=*/true);
    } else if (what == "timers") {
        for (const Timer* t : core.GameTimers())
            o << ' ' << t->Name() << '=' << (t->Enabled() ? "on/" : "off/") << t->Interval();
    } else {
        return std::nullopt;
    }
    return o.str();
}

} // namespace kb
