#pragma once

#include "device/device.h"

namespace kb::test {

// The one way past the device's operations: a test that sets a state by hand, one that play
// would take long to reach (the dog in play on platform 2, a held best score), changes the core
// here. Nothing but tests includes this.
struct DeviceAccess {
    static GameCore& Core(Device& device) { return device.core_; }
};

} // namespace kb::test
