#pragma once

#include "device/zoom.h"
#include "screen/geometry.h"

#include <string_view>

// Where things lie on the device at 1x: its picture's size, and each control's box on it.
namespace kb::device_geometry {

inline constexpr int kWidth = zoom::kDeviceWidth;
inline constexpr int kHeight = zoom::kDeviceHeight;
inline constexpr Rect kPicture{0, 0, kWidth, kHeight};

// A hotspot's box; the whole picture for the device picture (or any name of no hotspot).
Rect BoxOf(std::string_view control);
// Where a press that names no point lands: the middle of the control, in its coordinates.
struct Middle {
    int x = 0;
    int y = 0;
};
Middle MiddleOf(std::string_view control);

} // namespace kb::device_geometry
