/*
 * Finds a control's box by exact name in the hotspot table; a 19 by 11 button gives the middle {9,
 * 5}.
 */
#include "device/device_geometry.h"

#include "device/hotspots.h"

namespace kb::device_geometry {

Rect BoxOf(std::string_view control) {
    for (const HotspotSpec& spot : Hotspots())
        if (spot.name == control) return spot.box;
    return kPicture;
}

Middle MiddleOf(std::string_view control) {
    const Rect box = BoxOf(control);
    return {box.w / 2, box.h / 2};
}

} // namespace kb::device_geometry
