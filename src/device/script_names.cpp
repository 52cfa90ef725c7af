/*
 * Translates between the program's names for mouse targets and the script's words through one
 * table, searched from the top in either direction.
 */
#include "device/script_names.h"

#include "device/device.h"

#include <utility>

namespace kb {
namespace {

constexpr std::pair<std::string_view, std::string_view> kNames[] = {
    {"Puls_GameA", "gamea"}, {"Puls_GameB", "gameb"}, {"Puls_Time", "time"},
    {"Sh_ACL", "acl"},       {"Sh_Alarm", "alarm"},   {"Sh_Movement", "movement"},
    {"Puls_Hit", "hit"},     {"Sh_screen", "screen"}, {Device::kPicture, "base"}};

} // namespace

std::string_view ScriptNameOfControl(std::string_view control) {
    for (const auto& [hotspot, name] : kNames)
        if (hotspot == control) return name;
    // Unlisted controls share the picture's word, so translating there and back can yield the
    // picture; the reverse lookup answers none instead.
    return "base";
}

std::optional<std::string_view> ControlOfScriptName(std::string_view name) {
    for (const auto& [hotspot, script] : kNames)
        if (script == name) return hotspot;
    return std::nullopt;
}

} // namespace kb
