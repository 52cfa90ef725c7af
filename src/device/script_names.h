#pragma once

#include <optional>
#include <string_view>

namespace kb {

// The simulator script's names of the controls the mouse reaches (`gamea`, `time`, `base`...),
// and the hotspots (or the device picture) they stand for.
std::string_view ScriptNameOfControl(std::string_view control);
std::optional<std::string_view> ControlOfScriptName(std::string_view name);

} // namespace kb
