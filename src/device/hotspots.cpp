/*
 * Keeps the fixed table of input areas and hands it out read-only, for lookups by name such as
 * BoxOf.
 */
#include "device/hotspots.h"

#include <array>

namespace kb {
namespace {

using C = HotspotSpec::Cursor;

// Boxes are x, y, width, height on the picture at 1x. The names of the GameA, GameB, Time and ACL
// entries must match the strings HotspotOf returns.
constexpr std::array kHotspots = std::to_array<HotspotSpec>({
    {"Sh_screen", {72, 136, 185, 105}, C::Default, ""},
    {"Puls_Hit", {227, 474, 39, 35}, C::Help, "Use 'CTRL' key to hit notes"},
    {"Puls_GameA",
     {175, 446, 19, 11},
     C::HandPoint,
     "Click to start Game A (hold to view hiscore)"},
    {"Puls_GameB",
     {205, 446, 19, 11},
     C::HandPoint,
     "Click to start Game B (hold to view hiscore)"},
    {"Puls_Time",
     {235, 446, 19, 11},
     C::HandPoint,
     "Click to view current time (hold to view alarm time)"},
    {"Sh_Movement", {66, 442, 35, 63}, C::Help, "Use left and right arrow keys"},
    {"Sh_ACL", {160, 476, 12, 12}, C::HandPoint, "Click to reset game"},
    {"Sh_Alarm", {160, 496, 12, 12}, C::Help, "Button disabled"},
});

} // namespace

// The table has static storage, so the span stays valid throughout the run.
std::span<const HotspotSpec> Hotspots() {
    return kHotspots;
}

} // namespace kb
