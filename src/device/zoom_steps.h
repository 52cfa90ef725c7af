#pragma once

// What fits a page: the page shows the device as large as its room allows until the player
// chooses, beyond the keys' largest step in a room large enough, as it always has.
namespace kb::zoom {

// The largest quarter step at which the whole device (at 1x kDeviceWidth x kDeviceHeight of
// `width` x `height` units) fits, with no upper bound; never below the smallest size.
double LargestFittingSize(double width, double height);

} // namespace kb::zoom
