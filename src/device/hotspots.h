#pragma once

#include "screen/geometry.h"

#include <span>
#include <string_view>

namespace kb {

// The invisible input areas of the front panel and the screen, above every segment. The
// button hotspots coincide with their button pictures.
struct HotspotSpec {
    enum class Cursor { Default, Help, HandPoint };
    std::string_view name;
    Rect box;
    Cursor cursor;
    std::string_view hint; // empty: no hint
};

std::span<const HotspotSpec> Hotspots();

} // namespace kb
