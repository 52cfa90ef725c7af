#pragma once

#include <chrono>

namespace kb {

// Once the run is over (the settings are on disk, the sound is closed), the toolkit's teardown
// only hands back what the process holds. On native Wayland, Qt 6.4's can hang for good: its
// event thread waits in the display's read for a reader the main thread left behind. A process
// still there after `grace` ends then, with `status`.
void EndWithin(std::chrono::milliseconds grace, int status);

} // namespace kb
