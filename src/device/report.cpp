#include "device/report.h"

#include <string>

namespace kb {

// Built by appending, not through a stream: the browser's page asks for a report several times
// a second in play, and a stream's locale machinery cost more there than the report itself.
std::optional<std::string> Report(const GameCore& core, std::string_view what) {
    const SegmentModel& segments = core.Segments;
    std::string o(what);
    const auto add = [&o](std::string_view name) {
        o += ' ';
        o += name;
    };
    if (what == "state") {
        for (const auto& [name, value] : core.StateVariables()) {
            add(name);
            o += '=';
            o += std::to_string(value);
        }
    } else if (what == "lit") {
        for (std::string_view name : segments.LitOnScreen()) add(name);
    } else if (what == "buttons") {
        for (const char* name : {"Puls_Hit", "Puls_GameA", "Puls_GameB", "Puls_Time"}) {
            add(name);
            o += segments[name].Visible() ? "=shown" : "=hidden";
        }
    } else if (what == "readout") {
        add(segments.Digits(/*shownOnly=*/true));
    } else if (what == "timers") {
        for (const Timer* t : core.GameTimers()) {
            add(t->Name());
            o += t->Enabled() ? "=on/" : "=off/";
            o += std::to_string(t->Interval());
        }
    } else {
        return std::nullopt;
    }
    return o;
}

} // namespace kb
