#include "device/zoom_steps.h"

#include "device/zoom.h"

#include <algorithm>
#include <cmath>

namespace kb::zoom {

double LargestFittingSize(double width, double height) {
    const double fits = std::min(width / kDeviceWidth, height / kDeviceHeight);
    // Counted in quarters, which keeps the arithmetic exact.
    return std::max(std::floor(fits / kStep + 1e-9) * kStep, kSmallest);
}

} // namespace kb::zoom
