#pragma once

#include "screen/geometry.h"
#include "settings/integer_store.h"

#include <optional>
#include <string>
#include <string_view>

namespace kb::zoom {

// The device is shown at a factor from one half to four, in hundredths: less than a half makes
// its buttons too small to hit, more than four a device taller than any screen. The keys step
// by a quarter, a step a player sees without a size that is nearly the last one again.
constexpr double kSmallest = 0.5;
constexpr double kLargest = 4;
constexpr double kStep = 0.25;

// The device at 1x, in window pixels.
constexpr int kDeviceWidth = 329;
constexpr int kDeviceHeight = 580;

// From kSmallest to kLargest, a whole number of hundredths (what the store can keep exactly).
bool IsFactor(double factor);
// A factor written as a plain decimal ("2", "1.5", "2.75"; at most two decimals, no sign, no
// blanks, no exponent); none for anything else or a value out of range.
std::optional<double> Parse(std::string_view text);
// The factor as Parse reads it, whole factors without decimals ("2", "1.5", "2.75").
std::string Text(double factor);

// The device's size at `factor`, rounded to whole pixels: at a whole factor exactly the 1x
// size times the factor.
struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};
Size Shown(double factor);

// The largest step (a quarter from kSmallest to kLargest) at which the whole device fits an
// area of width x height; kSmallest when not even that fits.
double LargestFitting(int width, int height);

// One step larger (+1) or smaller (-1) from `current`, to the next quarter: never below
// kSmallest, and a step larger never beyond `largest` (the largest that fits) nor kLargest. A
// size between the quarters (given by --zoom) steps to the quarter beside it.
double Stepped(double current, int step, double largest);

// The factor kept in the store. A whole factor is kept as that number, as it was before there
// were others (so 2 reads as 2x both ways); any other as its size in percent (175 for 1.75x),
// which no older whole factor can be confused with. Anything else reads as 1.
double Stored(IntegerStore& store);
void Store(IntegerStore& store, double factor);

// The window's pixels and the device's 1x pixels. Each axis is scaled by the shown size over
// the 1x size (so that the last pixel of the window is the last of the device, whatever the
// rounding), and a window pixel belongs to the device pixel its middle lies in: the inverse of
// the drawing, which at a whole factor is the plain division.
struct WindowPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const WindowPoint&, const WindowPoint&) = default;
};
WindowPoint DevicePoint(WindowPoint at, double factor);
// The first window pixel that belongs to device pixel `device` (or the pixel past the
// window's end, for the device's end).
WindowPoint FirstShown(WindowPoint device, double factor);
// The window pixels that belong to the 1x `box`: at a whole factor, the box times the factor.
Rect Scaled(const Rect& box, double factor);

} // namespace kb::zoom
