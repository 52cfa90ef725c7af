#pragma once

#include "screen/geometry.h"
#include "settings/integer_store.h"

namespace kb::zoom {

// The device is shown at a whole factor, so that every pixel of its art becomes a square of
// pixels and nothing blurs; more than four would make a device taller than any screen.
constexpr int kSmallest = 1;
constexpr int kLargest = 4;

// The device at 1x, in window pixels.
constexpr int kDeviceWidth = 329;
constexpr int kDeviceHeight = 580;

constexpr bool IsFactor(long long n) {
    return n >= kSmallest && n <= kLargest;
}

// The largest factor at which the whole device fits an area of width x height; 1 when even the
// device at 1x does not.
int LargestFitting(int width, int height);

// One step larger (+1) or smaller (-1) from `current`: never below 1, and a step larger never
// beyond `largest` (the largest that fits) nor 4.
int Stepped(int current, int step, int largest);

// The factor kept in the store; a value that is no factor reads as 1.
int Stored(IntegerStore& store);
void Store(IntegerStore& store, int factor);

// A box or a coordinate of the device at 1x, at `factor`; and back, to the 1x pixel a point at
// `factor` lies in.
Rect Scaled(const Rect& box, int factor);
int Scaled(int coordinate, int factor);
int Unscaled(int coordinate, int factor);
// The smallest 1x box whose picture at `factor` covers `area` (given at `factor`).
Rect Covering(const Rect& area, int factor);

} // namespace kb::zoom
