#include "device/zoom.h"

#include "settings/setting_names.h"

#include <algorithm>

namespace kb::zoom {
namespace {

// Rounds towards minus infinity, so that a point left of or above the device stays outside it.
int FloorDiv(int a, int b) {
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

int CeilDiv(int a, int b) {
    return -FloorDiv(-a, b);
}

} // namespace

int LargestFitting(int width, int height) {
    const int across = width / kDeviceWidth, down = height / kDeviceHeight;
    return std::clamp(std::min(across, down), kSmallest, kLargest);
}

int Stepped(int current, int step, int largest) {
    if (step < 0) return std::max(current - 1, kSmallest);
    // A device larger than its screen fits (moved to a smaller one) is not shrunk by a step up.
    return std::max(current, std::min(current + 1, std::min(largest, kLargest)));
}

int Stored(IntegerStore& store) {
    const int n = store.ReadInteger(setting::Zoom, setting::ZoomDefault);
    return IsFactor(n) ? n : setting::ZoomDefault;
}

void Store(IntegerStore& store, int factor) {
    store.WriteInteger(setting::Zoom, factor);
}

Rect Scaled(const Rect& box, int factor) {
    return {box.x * factor, box.y * factor, box.w * factor, box.h * factor};
}

int Scaled(int coordinate, int factor) {
    return coordinate * factor;
}

int Unscaled(int coordinate, int factor) {
    return FloorDiv(coordinate, factor);
}

Rect Covering(const Rect& area, int factor) {
    if (area.Empty()) return {};
    const int x = FloorDiv(area.x, factor), y = FloorDiv(area.y, factor);
    return {x, y, CeilDiv(area.Right(), factor) - x, CeilDiv(area.Bottom(), factor) - y};
}

} // namespace kb::zoom
