#pragma once

#include <optional>
#include <string>
#include <string_view>

// Sizes between the whole factors: the device at any quarter step from half its size up, drawn
// sharp by the frontends (the whole multiple above by nearest neighbour, then reduced smoothly).
namespace kb::zoom {

constexpr double kStep = 0.25;
constexpr double kSmallestSize = 0.5;
// The keys go no further; a room large enough may still show the device larger when it fits.
constexpr double kLargestStepped = 4.0;

// The largest quarter step at which the whole device (at 1x kDeviceWidth x kDeviceHeight of
// `width` x `height` units) fits; never below the smallest size.
double LargestFittingSize(double width, double height);

// One quarter step larger (+1) or smaller (-1) from `current`, onto the quarter steps: never
// below half the size, and a step larger never beyond `largest` nor 4. A size already beyond
// what fits is not shrunk by a step up.
double SteppedSize(double current, int step, double largest);

// A stored size: a whole factor as stored before ("2"), or a quarter step written with its
// decimals ("1.75"), from 0.5 to 4; anything else is none.
std::optional<double> ParseSize(std::string_view text);
// The stored form: a whole size without decimals, others with the two or one they need.
std::string SizeText(double size);

} // namespace kb::zoom
